#pragma once

#include <cstdint>
#include <string>

namespace kadrix::reg {

// The register's record of one subject; the field names are the element
// names of its "subject.xml".
struct SubjectInfo {
    std::u16string Meno {}; // given name
    std::u16string Priezvisko {}; // family name
    int32_t Rok = 0; // birth year
    int32_t Mesiac = 0; // birth month, 0 when not given
    int32_t Den = 0; // birth day, 0 when not given
    std::u16string Klub {};
    int32_t KG = 0;
    int32_t CM = 0;
    std::u16string Komentar {};
    int32_t Pohlavie = 0; // 0 female, 1 male

    bool operator==(const SubjectInfo&) const = default;
};

} // namespace kadrix::reg
