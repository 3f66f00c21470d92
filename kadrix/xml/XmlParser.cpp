/*
 * Builds the element index of a document in one pass over its UTF-16 text. XmlDocument::parse
 * resets the index, adds entry 0 for the whole document and runs an IndexBuilder. The builder
 * scans a node at each "<", links each start tag under the innermost element on a stack of open
 * elements, and matches end tags against that stack. Elements left open by a mismatched end tag,
 * or by the end of text, are cut off: they keep only their start tag, and their children move up
 * to follow them as siblings. Each such event is written to the result log and sets error flags,
 * and levels are recomputed afterwards only when children were moved.
 */
#include "xml/XmlDocument.h"

#include "xml/NodeScanner.h"
#include "xml/ResultLog.h"
#include "xml/TagNames.h"

#include <unordered_map>
#include <vector>

namespace kadrix::xml {

namespace {

// One stack slot per element whose start tag has been seen but not its end tag; empty-element tags
// never get one.
struct OpenElement {
    ElementIndex element;
    std::uint32_t matchLength; // characters of the name as end tags are matched
};

// One pass over the text: every start tag becomes an entry linked as the last
// child of the innermost open element; end tags close it or cut off elements
// left open inside it.
class IndexBuilder {
public:
    IndexBuilder(
        std::u16string_view text, ElementIndexStore& index, std::u16string& log, bool ignoreCase)
        : text_(text)
        , index_(index)
        , log_(log)
        , ignoreCase_(ignoreCase)
        , scanner_(text)
    {
    }

    void run();

private:
    // The element new start tags attach to: the top of the stack, or entry 0, the document, when
    // nothing is open.
    ElementIndex innermost() const { return open_.empty() ? 0 : open_.back().element; }
    void startTag(const Node& node);
    void endTag(const Node& node);
    void markError(std::size_t errorOffset, const Node& node);
    void cutOff(std::size_t from, std::size_t offset2);
    // The first `length` characters after the "<" of the element's start tag, which is the part
    // end tags are compared against.
    std::u16string_view matchName(ElementIndex element, std::uint32_t length) const
    {
        return text_.substr(index_[element].start + 1, length);
    }
    std::uint64_t nameKey(std::u16string_view name) const;
    void countOpen(std::u16string_view name, int delta);
    std::size_t findOpen(std::u16string_view name);

    std::u16string_view text_;
    ElementIndexStore& index_;
    std::u16string& log_;
    bool ignoreCase_;
    NodeScanner scanner_;
    std::vector<OpenElement> open_;
    // Open elements per name, kept only after the first end tag that did not
    // close the innermost element, so that mismatched end tags stay cheap.
    bool countingNames_ = false;
    // Keyed by nameKey, so a count covers every open name sharing a key; findOpen still compares
    // the names themselves.
    std::unordered_map<std::uint64_t, std::uint32_t> openNames_;
    // Set when cutOff moves children to a shallower parent, which leaves their stored levels too
    // deep until run recomputes them.
    bool levelsMoved_ = false;
};

void IndexBuilder::run()
{
    const std::size_t n = text_.size();
    std::size_t p = 0;
    while (p < n) {
        // Text between tags needs no entry, so scanning jumps to the next "<"; when none is left
        // the loop ends.
        p = findLessThan(text_, p);
        if (p >= n)
            break;
        Node node = scanner_.next(p);
        switch (node.kind) {
        case kindStartTag:
            startTag(node);
            break;
        case kindEndTag:
            endTag(node);
            break;
        case kindError:
            markError(node.errorOffset, node);
            break;
        default:
            break;
        }
        p = node.offset + node.length;
    }
    // Any element still open at the end of text is cut off, with offset2 set to the text length,
    // so every entry ends up closed.
    cutOff(0, n);

    ElementEntry& document = index_[0];
    // An empty text gets no root check. For "<a><b>", both elements are cut off and b follows a
    // under the document, so root_has_sibling is logged besides two unended_start_tag entries.
    if (n > 0) {
        if (document.firstChild == 0)
            addResult(log_, "no_root_element");
        else if (index_[document.firstChild].nextSibling != 0)
            addResult(log_, "root_has_sibling");
    }
    if (levelsMoved_) {
        // Parents always precede their children in the index.
        for (ElementIndex i = 1; i < index_.size(); ++i) {
            ElementEntry& e = index_[i];
            // Example: after "<a><b><c></a>", c has moved from under b to under a, so its level
            // drops from 2 to 1.
            e.setLevel(e.parent == 0 ? 0 : index_[e.parent].level() + 1u);
        }
    }
}

void IndexBuilder::startTag(const Node& node)
{
    ElementIndex parent = innermost();
    ElementIndex element = index_.add();
    ElementEntry& e = index_[element];
    e.start = static_cast<std::uint32_t>(node.offset);
    e.length = static_cast<std::uint32_t>(node.length);
    // Until an end tag is matched, the element spans its start tag alone and has no end tag
    // length.
    e.setTagLengths(static_cast<std::uint32_t>(node.length), 0);
    // Depth is the stack height: a top-level element gets 0 and its child gets 1.
    e.setLevel(static_cast<std::uint32_t>(open_.size()));
    e.parent = parent;
    ElementEntry& p = index_[parent];
    // The first child's previousSibling points at the last child, so appending needs no walk: a
    // lone child points at itself, and each later child is linked after that last one and becomes
    // the new target.
    if (p.firstChild == 0) {
        p.firstChild = element;
        e.setFlag(flagFirstChild);
        e.previousSibling = element;
    } else {
        ElementEntry& first = index_[p.firstChild];
        ElementIndex last = first.previousSibling;
        index_[last].nextSibling = element;
        e.previousSibling = last;
        first.previousSibling = element;
    }
    // An empty-element tag is already complete and never goes on the stack.
    if (node.emptyElement)
        return;
    auto matchLength = static_cast<std::uint32_t>(
        matchNameLength(text_.substr(node.offset + 1, node.nameLength)));
    open_.push_back({ element, matchLength });
    // Counts are kept current only once endTag has started counting.
    if (countingNames_)
        countOpen(matchName(element, matchLength), 1);
}

void IndexBuilder::endTag(const Node& node)
{
    // The name starts after "</".
    std::u16string_view tagName = text_.substr(node.offset + 2, node.nameLength);
    std::u16string_view name = tagName.substr(0, matchNameLength(tagName));
    std::size_t found = SIZE_MAX;
    // Common case: the end tag closes the innermost element, which is found without touching the
    // counts.
    if (!open_.empty()
        && tagNamesEqual(
            matchName(open_.back().element, open_.back().matchLength), name, ignoreCase_)) {
        found = open_.size() - 1;
    } else {
        // The first mismatch starts counting and seeds the map from the whole stack, so from here
        // on the counts match open_.
        if (!countingNames_) {
            countingNames_ = true;
            for (const OpenElement& o : open_)
                countOpen(matchName(o.element, o.matchLength), 1);
        }
        found = findOpen(name);
    }
    // An end tag with no open match changes no element: it is only logged and flagged as an error
    // in the innermost element.
    if (found == SIZE_MAX) {
        if (!resultLogFull(log_))
            addResult(log_, "lone_end_tag",
                { { "tagname", std::u16string(tagName) },
                    { "offset", decimalText(static_cast<std::int64_t>(node.offset)) } });
        markError(node.offset, node);
        return;
    }
    // Elements above the match are cut off, with offset2 set to the end tag's offset plus one. For
    // "<a><b><c></a>", found is 0, so c and b are cut off and a is on top again.
    cutOff(found + 1, node.offset + 1);
    ElementEntry& e = index_[open_.back().element];
    // The element now spans from its start tag through the end of this end tag.
    e.length = static_cast<std::uint32_t>(node.offset + node.length - e.start);
    e.setTagLengths(e.startTagLength(), static_cast<std::uint32_t>(node.length));
    if (countingNames_)
        countOpen(matchName(open_.back().element, open_.back().matchLength), -1);
    open_.pop_back();
}

void IndexBuilder::markError(std::size_t errorOffset, const Node& node)
{
    // The flags below are set even when the log is full or the node carries no error text; only
    // the log entry is skipped.
    if (node.error != nullptr && !resultLogFull(log_)) {
        if (node.unterminated != nullptr)
            addResult(log_, node.error,
                { { "type", asciiText(node.unterminated) },
                    { "offset", decimalText(static_cast<std::int64_t>(errorOffset)) } });
        else
            addResult(log_, node.error,
                { { "offset", decimalText(static_cast<std::int64_t>(errorOffset)) } });
    }
    // Entry 0 records that the document has an error somewhere. The content flag marks the element
    // that was open at the error, or the document when none is open.
    index_[0].setFlag(flagDocumentError);
    index_[innermost()].setFlag(flagContentError);
}

// Cuts off the open elements from stack position `from` upward: each keeps its
// start tag only and its children follow it as siblings, so the whole run
// ends up, in document order, under the element that stays open (or the
// document). Every moved element is relinked once.
void IndexBuilder::cutOff(std::size_t from, std::size_t offset2)
{
    // When nothing is open at or above `from`, no element is cut off and no flag is set.
    if (from >= open_.size())
        return;
    // Moved children end up under the element just below `from`, or under the document when the
    // whole stack is cut.
    ElementIndex keeper = from == 0 ? 0 : open_[from - 1].element;
    // Entries are logged innermost first.
    for (std::size_t i = open_.size(); i-- > from;) {
        ElementIndex element = open_[i].element;
        if (!resultLogFull(log_)) {
            const ElementEntry& e = index_[element];
            std::u16string_view rest = text_.substr(e.start + 1);
            std::size_t nameLength = 0;
            // The logged name runs up to the first character that ends a tag name, whatever
            // matchLength is.
            while (nameLength < rest.size() && !endsTagName(rest[nameLength]))
                ++nameLength;
            addResult(log_, "unended_start_tag",
                { { "tagname", std::u16string(rest.substr(0, nameLength)) },
                    { "offset", decimalText(e.start) },
                    { "offset2", decimalText(static_cast<std::int64_t>(offset2)) } });
        }
    }
    ElementIndex tail = 0;
    bool contentError = false;
    // Walks from outer to inner. Each element is the last child of the one below it, so once that
    // one's children are moved, the next element is already under keeper, and its own children are
    // spliced in after it.
    for (std::size_t i = from; i < open_.size(); ++i) {
        ElementIndex element = open_[i].element;
        ElementEntry& e = index_[element];
        e.length = e.startTagLength();
        e.setTagLengths(e.startTagLength(), 0);
        e.setFlag(flagStartTagNeverEnded);
        // A content error flag moves to keeper, because the elements that carried it no longer
        // hold any content.
        if (e.hasFlag(flagContentError)) {
            contentError = true;
            e.clearFlag(flagContentError);
        }
        if (countingNames_)
            countOpen(matchName(element, open_[i].matchLength), -1);
        tail = element;
        ElementIndex child = e.firstChild;
        if (child == 0)
            continue;
        ElementIndex last = index_[child].previousSibling;
        index_[child].clearFlag(flagFirstChild);
        // The first child's previousSibling pointed at the last child; now it points back at the
        // element the child follows.
        index_[child].previousSibling = element;
        e.nextSibling = child;
        e.firstChild = 0;
        for (ElementIndex c = child; c != 0; c = index_[c].nextSibling)
            index_[c].parent = keeper;
        tail = last;
        levelsMoved_ = true;
    }
    ElementEntry& k = index_[keeper];
    // Restores the rule that keeper's first child points at the last child, which is now the end
    // of the flattened run.
    index_[k.firstChild].previousSibling = tail;
    if (contentError)
        k.setFlag(flagContentError);
    index_[0].setFlag(flagDocumentError);
    // Drops the cut-off slots, so the element just below `from` is on top again.
    open_.resize(from);
}

// A 64-bit hash of the name with ASCII case folded even when case matters, so names that differ
// only in case share a key; a shared key only costs findOpen a scan, never a wrong match.
std::uint64_t IndexBuilder::nameKey(std::u16string_view name) const
{
    std::uint64_t h = 1469598103934665603ull;
    for (char16_t c : name)
        h = (h ^ foldAscii(c)) * 1099511628211ull;
    return h;
}

void IndexBuilder::countOpen(std::u16string_view name, int delta)
{
    std::uint32_t& count = openNames_[nameKey(name)];
    // Going through int64 lets a delta of -1 be applied to the unsigned count.
    count = static_cast<std::uint32_t>(static_cast<std::int64_t>(count) + delta);
}

std::size_t IndexBuilder::findOpen(std::u16string_view name)
{
    auto it = openNames_.find(nameKey(name));
    // A missing or zero count means no open element has a name with this key, so the stack scan is
    // skipped.
    if (it == openNames_.end() || it->second == 0)
        return SIZE_MAX;
    // Searches from the top, so the innermost match wins.
    for (std::size_t i = open_.size(); i-- > 0;) {
        if (tagNamesEqual(matchName(open_[i].element, open_[i].matchLength), name, ignoreCase_))
            return i;
    }
    return SIZE_MAX;
}

} // namespace

bool XmlDocument::parse()
{
    // Sizes the store from the text length: one entry per 64 characters plus 8, capped at
    // UINT32_MAX.
    index_.reset(
        static_cast<std::uint32_t>(std::min<std::size_t>(text_.size() / 64 + 8, UINT32_MAX)));
    // Entry 0 is the document and spans the whole text; every top-level element becomes its child.
    ElementIndex document = index_.add();
    index_[document].length = static_cast<std::uint32_t>(text_.size());
    parent_ = current_ = child_ = 0;
    nodeKind_ = nodeNone;
    IndexBuilder(text_, index_, resultLog_, (options_ & optionIgnoreCase) != 0).run();
    // Entries are made in text order.
    lastStart_ = index_[index_.size() - 1].start;
    return checkStructure();
}

} // namespace kadrix::xml
