// The page tree, walked with a stack of its own. MuPDF's calls that may throw run inside fz_try with
// plain C data only; the walk's C++ state lives outside them, so no longjmp crosses a C++ frame.
#include "PageTree.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include "ZembrixOrvantaRouterStandIn.h"

namespace zembrix {
namespace renderer {

namespace {

enum class Kind { Missing, Page, Pages };

// What one kid of a /Pages node is.
struct Kid {
    Kind kind = Kind::Missing;
    int object = 0;
    int content = 0;
    // A node's /Kids, kept while the walk reads below it, whatever MuPDF's cache of objects does.
    pdf_obj* kids = nullptr;
    int length = 0;
};

// Reads `ref` into `kid`: a page or a /Pages node only when it is an indirect object (so that it
// can be named and met again) and says what it is, or, without /Type, looks it (/Kids for a node,
// /MediaBox for a page, as MuPDF's own lookup takes them). False on a MuPDF error.
bool ReadKid(fz_context* ctx, pdf_obj* ref, bool direct, Kid* kid) {
    int read = 0;
    fz_var(read);
    fz_try(ctx) {
        pdf_obj* object = pdf_is_indirect(ctx, ref) || direct ? pdf_resolve_indirect_chain(ctx, ref) : nullptr;
        if (pdf_is_dict(ctx, object)) {
            pdf_obj* type = pdf_dict_get(ctx, object, PDF_NAME(Type));
            pdf_obj* kids = pdf_resolve_indirect_chain(ctx, pdf_dict_get(ctx, object, PDF_NAME(Kids)));
            if (type != nullptr ? pdf_name_eq(ctx, type, PDF_NAME(Pages)) : pdf_is_array(ctx, kids)) {
                kid->kind = Kind::Pages;
                if (pdf_is_array(ctx, kids)) {
                    kid->kids = pdf_keep_obj(ctx, kids);
                    kid->length = pdf_array_len(ctx, kids);
                }
            } else if (type != nullptr ? pdf_name_eq(ctx, type, PDF_NAME(Page))
                                       : pdf_dict_get(ctx, object, PDF_NAME(MediaBox)) != nullptr) {
                kid->kind = Kind::Page;
                pdf_obj* contents = pdf_dict_get(ctx, object, PDF_NAME(Contents));
                if (pdf_is_array(ctx, contents)) contents = pdf_array_get(ctx, contents, 0);
                kid->content = pdf_to_num(ctx, contents);
            }
            kid->object = pdf_to_num(ctx, ref);
        }
        read = 1;
    }
    fz_catch(ctx) read = 0;
    return read != 0;
}

// The catalogue's /Pages, which may be written in the catalogue itself.
bool ReadRoot(fz_context* ctx, pdf_document* document, pdf_obj** ref, Kid* root) {
    int read = 0;
    fz_var(read);
    fz_try(ctx) {
        *ref = pdf_dict_getp(ctx, pdf_trailer(ctx, document), "Root/Pages");
        read = 1;
    }
    fz_catch(ctx) read = 0;
    return read != 0 && ReadKid(ctx, *ref, true, root);
}

constexpr int kChainEnd = -1;

// Follows `page`'s /Parent chain for at most kMaxPageTreeDepth + 1 links, until a node without
// one, or one in `hops`. Writes the nodes met (0 for one written in place) to `chain`, their number
// to *length, and to *last the links above the last of them (kChainEnd when the chain goes on).
bool ReadChain(fz_context* ctx, pdf_obj* page, const std::unordered_map<int, int>& hops, int* chain, int* length,
               int* last) {
    int read = 0;
    fz_var(read);
    *length = 0;
    *last = kChainEnd;
    fz_try(ctx) {
        pdf_obj* node = page;
        for (;;) {
            pdf_obj* parent = pdf_dict_get(ctx, node, PDF_NAME(Parent));
            if (parent == nullptr) {
                *last = 0;
                break;
            }
            if (*length == kMaxPageTreeDepth + 1) break;
            const int number = pdf_to_num(ctx, parent);
            chain[(*length)++] = number;
            const auto known = number != 0 ? hops.find(number) : hops.end();
            if (known != hops.end()) {
                *last = known->second;
                break;
            }
            node = parent;
        }
        read = 1;
    }
    fz_catch(ctx) read = 0;
    return read != 0;
}

// The links above a node known to have more than a page may.
constexpr int kTooLong = kMaxPageTreeDepth + 1;

class Walker {
public:
    Walker(fz_context* ctx, PageTree& tree) : ctx(ctx), tree(tree) {}

    ~Walker() {
        for (const Frame& frame : frames) pdf_drop_obj(ctx, frame.kids);
    }

    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;

    bool Walk(pdf_document* document) {
        Kid root;
        pdf_obj* rootRef = nullptr;
        if (!ReadRoot(ctx, document, &rootRef, &root)) return false;
        if (root.kind == Kind::Page) return Page(rootRef, root) != kFailed;
        if (root.kind != Kind::Pages) return true;
        Push(root);
        int visits = 0;
        while (!frames.empty()) {
            Frame& top = frames.back();
            if (top.next == top.length) {
                Pop();
                continue;
            }
            // The rest of a tree that asks for more than a walk may look at is not read.
            if (++visits > kMaxPageTreeVisits) {
                Add(PageEntry());
                return true;
            }
            Kid kid;
            pdf_obj* ref = nullptr;
            if (!KidAt(top, &ref) || !ReadKid(ctx, ref, false, &kid)) return false;
            int added = 0;
            if (kid.kind == Kind::Page) {
                added = Page(ref, kid);
            } else if (kid.kind == Kind::Missing) {
                added = Add(PageEntry());
            } else if (empty.count(kid.object) != 0) {
                pdf_drop_obj(ctx, kid.kids);
            } else if (onPath.count(kid.object) != 0 || static_cast<int>(frames.size()) >= kMaxPageTreeDepth) {
                // Its own ancestor, or deeper than a page may be.
                pdf_drop_obj(ctx, kid.kids);
                added = Add(PageEntry());
            } else {
                Push(kid);
            }
            if (added == kFailed) return false;
            if (added == kFull) return true;
        }
        return true;
    }

private:
    struct Frame {
        pdf_obj* kids;
        int next;
        int length;
        int object;
        std::size_t pagesBefore;
    };

    static constexpr int kFull = -1;
    static constexpr int kFailed = -2;

    bool KidAt(Frame& frame, pdf_obj** ref) {
        int read = 0;
        fz_var(read);
        const int index = frame.next++;
        fz_try(ctx) {
            *ref = pdf_array_get(ctx, frame.kids, index);
            read = 1;
        }
        fz_catch(ctx) read = 0;
        return read != 0;
    }

    // Owns kid.kids from here.
    void Push(const Kid& kid) {
        try {
            frames.push_back(Frame{kid.kids, 0, kid.length, kid.object, tree.pages.size()});
        } catch (...) {
            pdf_drop_obj(ctx, kid.kids);
            throw;
        }
        onPath.insert(kid.object);
    }

    void Pop() {
        const Frame frame = frames.back();
        frames.pop_back();
        pdf_drop_obj(ctx, frame.kids);
        onPath.erase(frame.object);
        // Met again (a tree sharing its nodes), it is skipped.
        if (tree.pages.size() == frame.pagesBefore && frame.object != 0) empty.insert(frame.object);
    }

    // 0 when added, kFull when the tree holds more than a document may.
    int Add(const PageEntry& entry) {
        if (tree.pages.size() == static_cast<std::size_t>(standin::kMaxPdfPages)) {
            tree.more = true;
            return kFull;
        }
        tree.pages.push_back(entry);
        return 0;
    }

    // A page whose /Parent chain is longer than a page's may be (or loops) is missing: MuPDF could
    // not look its inherited attributes up.
    int Page(pdf_obj* ref, const Kid& kid) {
        auto known = pages.find(kid.object);
        if (known == pages.end()) {
            int hops = 0;
            if (!ChainHops(ref, &hops)) return kFailed;
            known = pages.emplace(kid.object, hops <= kMaxPageTreeDepth).first;
        }
        return Add(known->second ? PageEntry{kid.object, kid.content} : PageEntry());
    }

    // The links of `page`'s /Parent chain, kTooLong when more than a page may have. Each node's
    // links are kept, so that pages sharing their parents follow one link each.
    bool ChainHops(pdf_obj* page, int* hops) {
        int chain[kMaxPageTreeDepth + 1];
        int length = 0;
        int last = kChainEnd;
        if (!ReadChain(ctx, page, parents, chain, &length, &last)) return false;
        if (last == kChainEnd) {
            // Only the first node's links are known to be too many for a page below it.
            if (length > 0 && chain[0] != 0) parents.emplace(chain[0], kTooLong);
            *hops = kTooLong;
            return true;
        }
        if (last >= kTooLong) {
            *hops = kTooLong;
            return true;
        }
        for (int index = 0; index < length; ++index) {
            if (chain[index] != 0) parents.emplace(chain[index], last + (length - 1 - index));
        }
        *hops = last + length;
        return true;
    }

    fz_context* ctx;
    PageTree& tree;
    std::vector<Frame> frames;
    // Object numbers of the /Pages nodes on the path walked.
    std::unordered_set<int> onPath;
    // Nodes walked that named no page.
    std::unordered_set<int> empty;
    // Pages met, and whether their /Parent chain is short enough.
    std::unordered_map<int, bool> pages;
    // Links above each /Parent node met.
    std::unordered_map<int, int> parents;
};

} // namespace

bool WalkPageTree(fz_context* ctx, pdf_document* document, PageTree& tree) {
    tree = PageTree();
    bool walked = false;
    try {
        Walker walker(ctx, tree);
        walked = walker.Walk(document);
    } catch (const std::bad_alloc&) {
        walked = false;
    }
    if (!walked) tree = PageTree();
    return walked;
}

namespace {

// Kids of each node of the tree installed: three levels hold every page a document may, so MuPDF
// finds one after looking at 96 kids at most.
constexpr int kFanOut = 32;

// A new /Pages node over the kids level[start] on, kFanOut at most, counting the pages `held` says
// each holds into `pages`. MuPDF's errors leave through it, the node dropped; a frame of its own,
// so that its caller's loop keeps its values.
pdf_obj* NewNode(fz_context* ctx, pdf_document* document, pdf_obj** level, const int* held, int start, int length,
                 int* pages) {
    pdf_obj* node = pdf_add_new_dict(ctx, document, 3);
    fz_try(ctx) {
        pdf_dict_put(ctx, node, PDF_NAME(Type), PDF_NAME(Pages));
        pdf_obj* kids = pdf_dict_put_array(ctx, node, PDF_NAME(Kids), kFanOut);
        for (int index = start; index < length && index < start + kFanOut; ++index) {
            pdf_array_push(ctx, kids, level[index]);
            *pages += held[index];
        }
        pdf_dict_put_int(ctx, node, PDF_NAME(Count), *pages);
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, node);
        fz_rethrow(ctx);
    }
    return node;
}

// Builds the tree of `count` pages (0 for a missing one) and names it the catalogue's /Pages, then
// sets MuPDF's reverse map; plain C data only. `level` holds a reference a slot, owned until used.
// MuPDF 1.21's forward map (fwd_page_map) would find a page at once, but keeps a reference of each
// page it finds that nothing drops: its own lookup through the tree is used instead.
bool Install(fz_context* ctx, pdf_document* document, const int* objects, int count,
             const pdf_rev_page_map* reverse, pdf_obj** level, int* held) {
    pdf_rev_page_map* rev = nullptr;
    pdf_obj* missing = nullptr;
    int length = 0;
    int installed = 0;
    fz_var(rev);
    fz_var(missing);
    fz_var(length);
    fz_var(installed);
    fz_try(ctx) {
        pdf_obj* catalogue = pdf_dict_get(ctx, pdf_trailer(ctx, document), PDF_NAME(Root));
        if (pdf_is_dict(ctx, catalogue)) {
            for (; length < count; ++length) {
                if (objects[length] != 0) {
                    level[length] = pdf_new_indirect(ctx, document, objects[length], 0);
                } else {
                    // A node that says it holds a page and has no kid: MuPDF fails to load it.
                    if (missing == nullptr) {
                        missing = pdf_add_new_dict(ctx, document, 3);
                        pdf_dict_put(ctx, missing, PDF_NAME(Type), PDF_NAME(Pages));
                        pdf_dict_put_array(ctx, missing, PDF_NAME(Kids), 0);
                        pdf_dict_put_int(ctx, missing, PDF_NAME(Count), 1);
                    }
                    level[length] = pdf_keep_obj(ctx, missing);
                }
                held[length] = 1;
            }
            // Each level's nodes, in place of the kids they hold, until the root's kids are few.
            do {
                int nodes = 0;
                // One node at least, the root of a document without a page.
                for (int start = 0; start < length || start == 0; start += kFanOut) {
                    int pages = 0;
                    pdf_obj* node = NewNode(ctx, document, level, held, start, length, &pages);
                    for (int index = start; index < length && index < start + kFanOut; ++index) {
                        pdf_drop_obj(ctx, level[index]);
                        level[index] = nullptr;
                    }
                    level[nodes] = node;
                    held[nodes] = pages;
                    ++nodes;
                }
                length = nodes;
            } while (length > 1);
            rev = fz_malloc_array(ctx, count > 0 ? count : 1, pdf_rev_page_map);
            if (count > 0) std::memcpy(rev, reverse, sizeof(pdf_rev_page_map) * static_cast<std::size_t>(count));
            pdf_dict_put(ctx, catalogue, PDF_NAME(Pages), level[0]);
        }
        installed = 1;
    }
    fz_always(ctx) {
        for (int index = 0; index < length; ++index) pdf_drop_obj(ctx, level[index]);
        pdf_drop_obj(ctx, missing);
    }
    fz_catch(ctx) {
        fz_free(ctx, rev);
        installed = 0;
    }
    if (installed == 0) return false;
    if (rev != nullptr) {
        // pdf_lookup_page_number answers from it (links name their pages by number) rather than by
        // walking the file's own tree up; pdf_drop_document frees it. A map of pages MuPDF made
        // before goes: it named the file's own tree.
        fz_free(ctx, document->fwd_page_map);
        fz_free(ctx, document->rev_page_map);
        document->fwd_page_map = nullptr;
        document->rev_page_map = rev;
        document->map_page_count = count;
        // As though pdf_load_page_tree had made it: MuPDF's own calls of it and of
        // pdf_drop_page_tree (loading outlines, say) then keep it.
        document->page_map_nesting = 1;
    }
    return true;
}

} // namespace

bool InstallPageTree(fz_context* ctx, pdf_document* document, PageTree& tree) {
    const int count = static_cast<int>(tree.pages.size());
    std::vector<int> objects;
    std::vector<pdf_rev_page_map> reverse;
    std::vector<pdf_obj*> level;
    std::vector<int> held;
    try {
        objects.reserve(tree.pages.size());
        reverse.reserve(tree.pages.size());
        level.assign(tree.pages.size() + 1, nullptr);
        held.assign(tree.pages.size() + 1, 0);
        for (int index = 0; index < count; ++index) {
            objects.push_back(tree.pages[index].object);
            reverse.push_back(pdf_rev_page_map{index, tree.pages[index].object});
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Searched by object.
    std::sort(reverse.begin(), reverse.end(), [](const pdf_rev_page_map& a, const pdf_rev_page_map& b) {
        return a.object != b.object ? a.object < b.object : a.page < b.page;
    });
    const bool repaired = pdf_was_repaired(ctx, document) != 0;
    if (!Install(ctx, document, objects.data(), count, reverse.data(), level.data(), held.data())) return false;
    tree.installedRepaired = repaired;
    return true;
}

namespace {

// The tree installed, again when MuPDF repaired the file since.
bool Current(fz_context* ctx, pdf_document* document, PageTree& tree) {
    return tree.installedRepaired || pdf_was_repaired(ctx, document) == 0 || InstallPageTree(ctx, document, tree);
}

} // namespace

fz_page* LoadPage(fz_context* ctx, pdf_document* document, PageTree& tree, int index) {
    if (!Current(ctx, document, tree)) fz_throw(ctx, FZ_ERROR_MEMORY, "cannot install the page tree again");
    fz_page* page = fz_load_page(ctx, &document->super, index);
    // Repaired as it loaded (the page itself was found before).
    if (!Current(ctx, document, tree)) {
        fz_drop_page(ctx, page);
        fz_throw(ctx, FZ_ERROR_MEMORY, "cannot install the page tree again");
    }
    return page;
}

} // namespace renderer
} // namespace zembrix
