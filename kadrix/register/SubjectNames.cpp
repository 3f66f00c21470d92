/*
 * Rules for a subject's names as the register stores and shows them: one normal form for its text
 * fields, the checks a name must pass, the Priezvisko_Meno_Rok folder name and its listed form,
 * the conflict text, and the lenient integer parse used when numbers are read from files.
 */
#include "register/SubjectNames.h"

#include "register/UnicodeNames.h"
#include "xml/XmlText.h"

#include <algorithm>
#include <limits>

namespace kadrix::reg {

namespace {

std::u16string replaced(std::u16string_view text, char16_t from, char16_t to)
{
    std::u16string out(text);
    std::replace(out.begin(), out.end(), from, to);
    return out;
}

// ASCII whitespace only; namesRefusal adds the no-break and ideographic spaces for its own test.
bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

bool holdsPathSeparator(std::u16string_view name)
{
    return name.find(u'/') != name.npos || name.find(u'\0') != name.npos;
}

} // namespace

// Only the four text fields change; the numbers stay as given.
void toStoredForm(SubjectInfo& subject)
{
    for (std::u16string* text :
        { &subject.Meno, &subject.Priezvisko, &subject.Klub, &subject.Komentar })
        *text = normalForm(*text);
}

std::u16string namesRefusal(std::u16string_view givenName, std::u16string_view familyName)
{
    // Blanks alone name nobody.
    const auto unnamed = [](std::u16string_view name) {
        // all_of holds on an empty view, so an empty name is refused like one of spaces.
        return std::all_of(name.begin(), name.end(),
            [](char16_t c) { return isBlank(c) || c == u'\u00A0' || c == u'\u3000'; });
    };
    if (unnamed(givenName))
        return u"Given name is not specified";
    if (unnamed(familyName))
        return u"Family name is not specified";
    // Given name before family name, and "/" before NUL in each, so the first fault found is the
    // one reported.
    for (const auto& [name, label] :
        { std::pair { givenName, u"Given name" }, std::pair { familyName, u"Family name" } }) {
        if (name.find(u'/') != name.npos)
            return label + std::u16string(u" must not contain /");
        if (name.find(u'\0') != name.npos)
            return label + std::u16string(u" must not contain a NUL character");
    }
    return {};
}

std::u16string subjectDirectoryName(const SubjectInfo& subject)
{
    // Novák, Jan, 1990 gives Novák_Jan_1990; underscores inside the names pass through.
    return subject.Priezvisko + u"_" + subject.Meno + u"_" + xml::decimalText(subject.Rok);
}

bool isPlainDirectoryName(std::u16string_view name)
{
    return !name.empty() && name != u"." && name != u".." && !holdsPathSeparator(name);
}

std::u16string displayTextFor(std::u16string_view directoryName)
{
    return replaced(directoryName, u'_', u' ');
}

std::u16string subjectConflictText(
    std::u16string_view displayText, const SubjectInfo& theirs, bool changed)
{
    const auto number = [](int32_t value) { return xml::decimalText(value); };
    std::u16string text(displayText);
    text += changed ? u" was changed on another station: born "
                    : u" is already in the register, entered on another station: born ";
    // Day and month appear only when both are given, else just the year, as in "born 1990".
    if (theirs.Den != 0 && theirs.Mesiac != 0)
        text += number(theirs.Den) + u"." + number(theirs.Mesiac) + u".";
    text += number(theirs.Rok);
    text += u", club " + (theirs.Klub.empty() ? u"none" : theirs.Klub);
    text += u", " + number(theirs.KG) + u" kg, " + number(theirs.CM) + u" cm, ";
    text += theirs.Pohlavie == 1 ? u"male" : u"female";
    if (!theirs.Komentar.empty())
        text += u", comment " + theirs.Komentar;
    return text;
}

int32_t leadingInteger(std::u16string_view text)
{
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int64_t value = 0;
    // Each step saturates at 2^31 so a minus sign still reaches INT32_MIN, and long digit runs
    // cannot overflow: -99999999999 gives -2147483648, 99999999999 gives 2147483647, "70kg" gives
    // 70.
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(limit, value * 10 + (text[i] - u'0'));
    if (negative)
        return static_cast<int32_t>(-value);
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

} // namespace kadrix::reg
