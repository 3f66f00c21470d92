#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kadrix::xml {

// Upper 16 bits: page, lower 16 bits: slot in the page. 0 is the document.
using ElementIndex = std::uint32_t;

inline constexpr std::uint32_t entriesPerPage = 65536;
inline constexpr std::uint32_t maxStartTagLength = (1u << 22) - 1;
inline constexpr std::uint32_t maxEndTagLength = (1u << 10) - 1;

// Flags in the upper half of ElementEntry::levelFlags.
inline constexpr std::uint16_t flagFirstChild = 0x0001;
inline constexpr std::uint16_t flagStartTagNeverEnded = 0x0002;
inline constexpr std::uint16_t flagContentError = 0x0004;
inline constexpr std::uint16_t flagDocumentError = 0x0008; // entry 0 only

// One element in eight 32-bit words; tag names stay in the text.
struct ElementEntry {
    std::uint32_t start; // offset of the start tag's "<"
    std::uint32_t length; // start tag "<" to end tag ">" (start tag alone when empty or cut off)
    std::uint32_t tagLengths; // low 22 bits start tag, high 10 bits end tag (0: none)
    std::uint32_t levelFlags; // low 16 bits depth (root 0), high 16 bits flags
    ElementIndex parent;
    ElementIndex firstChild;
    ElementIndex nextSibling;
    ElementIndex previousSibling; // the first child's points to the last child

    std::uint32_t startTagLength() const { return tagLengths & maxStartTagLength; }
    std::uint32_t endTagLength() const { return tagLengths >> 22; }
    void setTagLengths(std::uint32_t startTag, std::uint32_t endTag)
    {
        tagLengths = (startTag < maxStartTagLength ? startTag : maxStartTagLength)
            | (endTag < maxEndTagLength ? endTag : maxEndTagLength) << 22;
    }
    std::uint16_t level() const { return static_cast<std::uint16_t>(levelFlags); }
    std::uint16_t flags() const { return static_cast<std::uint16_t>(levelFlags >> 16); }
    bool hasFlag(std::uint16_t flag) const { return (flags() & flag) != 0; }
    void setLevel(std::uint32_t level)
    {
        levelFlags = (levelFlags & 0xFFFF0000u) | (level > 0xFFFF ? 0xFFFF : level);
    }
    void setFlag(std::uint16_t flag) { levelFlags |= std::uint32_t { flag } << 16; }
    void clearFlag(std::uint16_t flag) { levelFlags &= ~(std::uint32_t { flag } << 16); }
};
static_assert(sizeof(ElementEntry) == 32);

// Entries in pages of 65,536, allocated as needed; grows by half when full.
class ElementIndexStore {
public:
    // Forgets all entries and makes room for `capacity` without touching them.
    void reset(std::uint32_t capacity);
    // A new zeroed entry at the end; returns its index.
    ElementIndex add()
    {
        if (size_ >= capacity_)
            grow();
        ElementIndex index = size_++;
        (*this)[index] = ElementEntry {};
        return index;
    }
    ElementIndex size() const { return size_; }
    std::uint64_t capacity() const { return capacity_; }
    ElementEntry& operator[](ElementIndex i) { return pages_[i >> 16][i & 0xFFFF]; }
    const ElementEntry& operator[](ElementIndex i) const { return pages_[i >> 16][i & 0xFFFF]; }

private:
    struct PageDeleter {
        void operator()(ElementEntry* page) const;
    };
    using Page = std::unique_ptr<ElementEntry[], PageDeleter>;
    static Page allocatePage(std::uint32_t entries);
    void grow();

    std::vector<Page> pages_;
    std::uint32_t firstPageCapacity_ = 0;
    std::uint64_t capacity_ = 0;
    ElementIndex size_ = 0;
};

} // namespace kadrix::xml
