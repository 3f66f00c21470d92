#pragma once

#include "register/Register.h"

#include <string>

// What the tests of two stations on one register share, the register's
// own and the subject dialog's.
namespace kadrix::reg::test {

// The skater both stations enter: accents in both names, a club.
inline SubjectInfo stationSkater(std::u16string comment = u"")
{
    return { .Meno = u"Ôsmy",
        .Priezvisko = u"Skúška",
        .Rok = 1980,
        .Mesiac = 5,
        .Den = 12,
        .Klub = u"Ice",
        .KG = 70,
        .CM = 180,
        .Komentar = std::move(comment),
        .Pohlavie = 1 };
}

// Another station on the same register folder: a Register of its own over
// the first one's root, as a second program on a network share has.
template <class StationMessages> struct OtherStation {
    explicit OtherStation(const Register& first)
    {
        reg.dataRoot = first.dataRoot;
        reg.applicationFolder = first.applicationFolder;
    }

    StationMessages messages;
    Register reg { messages };
};

} // namespace kadrix::reg::test
