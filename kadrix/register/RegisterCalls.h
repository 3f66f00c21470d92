#pragma once

#include "kadrix/SubjectDetails.h"
#include "register/Register.h"
#include "register/RegisterUi.h"

#include <cstdint>
#include <string>

namespace kadrix::reg {

// The bodies of the exported functions that need more than one register
// operation or a window; the exports call these on the library's register.

// NLoadDialog: 0 cancelled, 1 Enter, 11 "Load subject data", 12 "Load old data".
int32_t loadDialog(Register& reg, RegisterUi& ui);
// KadrixectDialog: saves the subject after OK; after Cancel the current
// subject is the one before the dialog.
bool subjectDialog(Register& reg, RegisterUi& ui);
// KadrixInicW. codePageName (QUORVALENTA_CODE_PAGE to the exports, may be
// null) names another ANSI code page: windows-1252, ...
void initialise(Register& reg, RegisterUi& ui, std::u16string dataDirectory,
    std::u16string applicationFolder, const char* codePageName);

SubjectDetailsW toWide(const SubjectDetailsA& record);
SubjectDetailsA toNarrow(const SubjectDetailsW& record);

} // namespace kadrix::reg
