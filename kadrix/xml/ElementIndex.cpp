/*
 * Allocates and grows the raw pages behind the element index. A first page smaller than a full
 * page is reallocated and its entries copied whenever it grows. Once it is full, grow only appends
 * pages of 65,536 entries, so from then on existing entries stay where they are.
 */
#include "xml/ElementIndex.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace kadrix::xml {

void ElementIndexStore::PageDeleter::operator()(ElementEntry* page) const
{
    std::free(page);
}

ElementIndexStore::Page ElementIndexStore::allocatePage(std::uint32_t entries)
{
    // The memory is left uninitialized; add() assigns each entry before it is used.
    void* memory = std::malloc(std::size_t { entries } * sizeof(ElementEntry));
    if (memory == nullptr)
        throw std::bad_alloc();
    return Page(static_cast<ElementEntry*>(memory));
}

void ElementIndexStore::reset(std::uint32_t capacity)
{
    size_ = 0;
    // A request for 0 still makes room for one entry.
    capacity = std::max<std::uint32_t>(capacity, 1);
    // Keep pages already allocated: a re-parse of a similar text needs them again.
    if (capacity_ >= capacity)
        return;
    pages_.clear();
    capacity_ = 0;
    firstPageCapacity_ = 0;
    std::uint64_t wanted = capacity;
    // Example: a capacity of 100 gets one page of exactly 100 entries. A capacity of 100000 gets
    // two full pages, for a capacity of 131072.
    if (wanted < entriesPerPage) {
        pages_.push_back(allocatePage(static_cast<std::uint32_t>(wanted)));
        firstPageCapacity_ = static_cast<std::uint32_t>(wanted);
        capacity_ = wanted;
        return;
    }
    firstPageCapacity_ = entriesPerPage;
    while (capacity_ < wanted) {
        pages_.push_back(allocatePage(entriesPerPage));
        capacity_ += entriesPerPage;
    }
}

void ElementIndexStore::grow()
{
    // Grows by half, and by at least one. Example: a capacity of 6 gives 9, so the first page is
    // reallocated to 9 entries with the 6 old ones copied over. A capacity of 0 gives 1.
    std::uint64_t wanted = capacity_ + std::max<std::uint64_t>(capacity_ / 2, 1);
    if (capacity_ < entriesPerPage) {
        // The first page alone is still short of a full page: reallocate it.
        auto size = static_cast<std::uint32_t>(std::min<std::uint64_t>(wanted, entriesPerPage));
        Page page = allocatePage(size);
        if (!pages_.empty())
            std::copy_n(pages_[0].get(), size_, page.get());
        pages_.clear();
        pages_.push_back(std::move(page));
        firstPageCapacity_ = size;
        capacity_ = size;
    }
    // Capping the page count at 65,536 keeps every page and slot within the 16 bits each that an
    // ElementIndex holds.
    while (capacity_ < wanted && pages_.size() < entriesPerPage) {
        pages_.push_back(allocatePage(entriesPerPage));
        capacity_ += entriesPerPage;
    }
}

} // namespace kadrix::xml
