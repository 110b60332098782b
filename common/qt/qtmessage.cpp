#include "qtmessage.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

#include "message.h"

void InstallQtMessageFunction()
{
    SetMessageFunction([](const std::string& text, const std::string& caption, MessageIcon icon) {
        QMessageBox::Icon qtIcon = icon == MessageIcon::Information ? QMessageBox::Information
                                   : icon == MessageIcon::Warning   ? QMessageBox::Warning
                                                                    : QMessageBox::Critical;
        QMessageBox box(qtIcon, QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    });
}

QString FirstDroppedLocalFile(const QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data == nullptr)
        return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

void AcceptFileDrag(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data == nullptr)
        return;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
}

std::string ToLocalName(const QString& name)
{
    QByteArray bytes = QFile::encodeName(name);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString FromLocalName(const std::string& name)
{
    return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
}
