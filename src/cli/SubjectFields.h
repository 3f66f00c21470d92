#pragma once

#include "kadrix/SubjectScript.h"

#include <string>

namespace qv::cli {

// A subject as typed on the command line or found in a team list's row.
struct SubjectFields {
    std::string family;
    std::string given;
    std::string year;
    std::string sex; // f or m, empty for the subject dialog's female
    std::string height; // empty: not given
    std::string weight; // empty: not given
    std::string club; // empty: none
    std::string comment;
};

// The subject dialog's number fields take digits only ("Please enter an
// integer.") within the dialog's ranges ("Please enter an integer between
// 0 and 200."), and, since a folder name is made of it, the birth year must
// be one: from 1900 to `thisYear`. The first refusal with the field's name,
// empty when `entry` was filled. The names and the club are the register's
// to check.
std::string entryFromFields(const SubjectFields& fields, int thisYear, kadrix::SubjectEntry& entry);

// Family_Given_Year, the folder the register keeps the subject in.
std::string subjectFolder(const kadrix::SubjectEntry& entry);

} // namespace qv::cli
