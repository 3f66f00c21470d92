#pragma once

// The subject register: the fifteen functions of libkadrix.so.
//
// Narrow strings (A functions) are UTF-8, wide strings (W functions) UTF-16.
// A string taken by value belongs to the function; a string taken by
// reference is the caller's object, which the function overwrites. No
// function throws and none reports an error code: problems with the
// register's files are shown to the operator.

#include "kadrix/KadrixExport.h"
#include "kadrix/SubjectDetails.h"

#include <cstdint>
#include <string>

extern "C" {

// Load dialog: 0 cancelled, 11 "Load subject data", 12 "Load old data",
// 1 closed with the Enter key.
KADRIX_EXPORT int32_t NLoadDialog();

// Subject dialog; on OK the subject is saved and the result is true.
KADRIX_EXPORT bool KadrixectDialog();

// The current subject's folder for measurements made at `timeStamp`
// (seconds since 1970 UTC, local calendar day); created when missing.
KADRIX_EXPORT void KadrixDataNameA(int32_t timeStamp, std::string& folder);
KADRIX_EXPORT void KadrixDataNameW(int32_t timeStamp, std::u16string& folder);

// The current subject's application folder; creates nothing.
KADRIX_EXPORT void KadrixDirA(std::string& folder);
KADRIX_EXPORT void KadrixDirW(std::u16string& folder);

// Reads the club list and scans the subject directories of `dataDirectory`,
// showing the splash window when there is a display.
KADRIX_EXPORT void KadrixInicA(std::string dataDirectory, std::string applicationFolder);
KADRIX_EXPORT void KadrixInicW(std::u16string dataDirectory, std::u16string applicationFolder);

// Makes the subject of a measurement file the current subject.
KADRIX_EXPORT void KadrixKonvertSDA(const kadrix::SubjectDetailsA* record);
KADRIX_EXPORT void KadrixKonvertSDW(const kadrix::SubjectDetailsW* record);

// Fills the record from the current subject, the age computed from its
// birth date (0 when the date is out of range).
KADRIX_EXPORT void KadrixNaplnSDA(kadrix::SubjectDetailsA* record);
KADRIX_EXPORT void KadrixNaplnSDW(kadrix::SubjectDetailsW* record);

// Whether the current subject was loaded from or saved to the register.
KADRIX_EXPORT bool KadrixPlatny();

// Selects the subject whose directory begins `path`.
KADRIX_EXPORT void KadrixPodlaDatA(std::string path);
KADRIX_EXPORT void KadrixPodlaDatW(std::u16string path);

} // extern "C"
