/*
 * Qt side of the message and drop handling. mainForm is a QPointer, so it becomes null when the
 * main form is destroyed, and MessageParent then falls back to the active window. The installed
 * message function maps the three icons, converts the UTF-8 texts and runs a modal box. The drag
 * and drop helpers share FirstLocalUrl, which scans the URLs in order and stops at the first local
 * file. File names cross to and from std::string through QFile's local encoding.
 */
#include "qtmessage.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <optional>

#include "message.h"

namespace {

QPointer<QWidget> mainForm;

}  // namespace

void SetMainForm(QWidget* form)
{
    mainForm = form;
}

QWidget* MessageParent()
{
    return mainForm ? mainForm.data() : QApplication::activeWindow();
}

void InstallQtMessageFunction()
{
    SetMessageFunction([](const std::string& text, const std::string& caption, MessageIcon icon) {
        QMessageBox::Icon qtIcon = icon == MessageIcon::Information ? QMessageBox::Information
                                   : icon == MessageIcon::Warning   ? QMessageBox::Warning
                                                                    : QMessageBox::Critical;
        QMessageBox box(qtIcon, QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok,
                        MessageParent());
        box.exec();
    });
}

namespace {

// The first local file among the URLs that a drag or a drop carries.
std::optional<QUrl> FirstLocalUrl(const QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data == nullptr)
        return std::nullopt;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url;
    return std::nullopt;
}

}  // namespace

QString FirstDroppedLocalFile(const QDropEvent* event)
{
    const std::optional<QUrl> url = FirstLocalUrl(event);
    return url ? url->toLocalFile() : QString();
}

void AcceptFileDrag(QDragEnterEvent* event)
{
    // QDragEnterEvent derives from QDropEvent, so the same lookup serves the drag.
    if (FirstLocalUrl(event))
        event->acceptProposedAction();
}

QString AcceptFileDrop(QDropEvent* event)
{
    const QString name = FirstDroppedLocalFile(event);
    if (!name.isEmpty())
        event->acceptProposedAction();
    return name;
}

std::string ToLocalName(const QString& name)
{
    QByteArray bytes = QFile::encodeName(name);
    // The size is given explicitly, so bytes after an embedded NUL are kept.
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString FromLocalName(const std::string& name)
{
    return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
}
