#pragma once
// The window's serial-port component: the port with its settings and the
// settings dialog, which lives as long as the component.

#include <memory>

#include "auxdl.h"
#include "comm.h"

// The serial-port component of the window (auxdlg1): a TComm with the settings dialog.
class Tauxdlg : public TComm {
public:
    Tauxdlg() : form_(std::make_unique<Taux>()) {}

    // Edits Settings in the dialog; true when the user confirmed.
    bool EditSettings(bool canConfirm) { return EditPortSettings(*form_, Settings, canConfirm); }
    Taux* Form() const { return form_.get(); }

private:
    std::unique_ptr<Taux> form_;
};
