// A PDF document's pages, read from its page tree rather than from what its /Count says: walked
// once, within bounds whatever the file holds, and then handed to MuPDF so that each page loads in
// constant time.
#pragma once

#include <vector>

struct fz_context;
struct fz_page;
struct pdf_document;

namespace zembrix {
namespace renderer {

// Levels a page may sit below the root, in the tree and up its own /Parent chain: far more than any
// document written by a tool holds. MuPDF 1.21 looks a page's inherited attributes up no further
// than this many links (a page deeper fails to load), so a page deeper is missing.
constexpr int kMaxPageTreeDepth = 100;
// Kids that one walk looks at, whatever the tree repeats; a tree that asks for more is read no
// further.
constexpr int kMaxPageTreeVisits = 1 << 20;

// One page the tree names, in order.
struct PageEntry {
    // The page object's number; 0 when the kid is missing, is no page, or cannot be read (a /Pages
    // node that is its own ancestor or lies too deep, or the rest of a tree read no further).
    int object = 0;
    // The number of its /Contents stream, or of the first of its array; 0 when it has none.
    int content = 0;
};

struct PageTree {
    // At most standin::kMaxPdfPages.
    std::vector<PageEntry> pages;
    // The tree names more pages than those.
    bool more = false;
    // Set by InstallPageTree: MuPDF had repaired the file by then.
    bool installedRepaired = false;
};

// Walks the tree from the catalogue's /Pages without recursion. A kid is one missing entry when it
// is no indirect object, names none, or names one that is neither a page nor a /Pages node; so is a
// node met again on its own path, a node deeper than kMaxPageTreeDepth, and a page whose /Parent
// chain is longer (or loops). A node met again elsewhere (a tree sharing its nodes) is read again,
// each time, unless it was found to name no page. False when MuPDF failed (out of memory); `tree`
// is then empty. Never throws.
bool WalkPageTree(fz_context* ctx, pdf_document* document, PageTree& tree);

// Makes fz_load_page(ctx, &document->super, i) and pdf_load_page load tree.pages[i], finding it
// among 96 kids at most, and pdf_count_pages answer tree.pages.size(): the catalogue's /Pages then
// names a tree of new nodes over those pages, 32 kids a node, its counts true. Loading a missing
// entry fails. The file's own nodes stay as they were, and each page keeps its /Parent, so what a
// page inherits resolves as before. MuPDF's map of page numbers (pdf_lookup_page_number, which
// links use) is set to the same pages; pdf_drop_document frees it. False when MuPDF failed (out of
// memory), and then the pages are as they were. Never throws.
bool InstallPageTree(fz_context* ctx, pdf_document* document, PageTree& tree);

// fz_load_page of page `index` of `tree`, installed before. MuPDF repairs a file (once) when it
// meets an object that is not where the file says, a page's resources say, and reads the catalogue
// again, the file's own tree with it: the tree is then installed again, before the load or after
// it. Throws as fz_load_page does (fz_throw), and when installing fails.
fz_page* LoadPage(fz_context* ctx, pdf_document* document, PageTree& tree, int index);

} // namespace renderer
} // namespace zembrix
