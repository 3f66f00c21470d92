#pragma once

#include "register/SubjectInfo.h"

#include <string>
#include <string_view>

namespace kadrix::reg {

// Priezvisko_Meno_Rok: the subject's identity in the register.
std::u16string subjectDirectoryName(const SubjectInfo& subject);

// A subject's names, club and comment in the one Unicode normal form they
// are stored in, so one subject has one folder.
void toStoredForm(SubjectInfo& subject);

// False for a name that would not stay one directory below the register's
// root: empty, ".", "..", or holding "/" or a NUL character.
bool isPlainDirectoryName(std::u16string_view name);

// The subject dialog's refusal of a subject's names, empty when they do:
// both must be given (blanks alone are none), and as they make a folder
// name, hold no "/" or NUL.
std::u16string namesRefusal(std::u16string_view givenName, std::u16string_view familyName);

// Family_Given_1980 is listed as "Family Given 1980".
std::u16string displayTextFor(std::u16string_view directoryName);

// What another station wrote into a subject's file, for the operator to
// compare with his own entry: "Novák Jan 1990 was changed on another
// station: born 3.4.1990, club Ice, 70 kg, 180 cm, male, comment ...".
// `changed` false: the subject was not read here before ("is already in the
// register, entered on another station").
std::u16string subjectConflictText(
    std::u16string_view displayText, const SubjectInfo& theirs, bool changed);

// Leading base-10 integer: blanks skipped, optional sign, digits up to the
// first other character, 0 without digits, saturated at the int32 limits.
int32_t leadingInteger(std::u16string_view text);

} // namespace kadrix::reg
