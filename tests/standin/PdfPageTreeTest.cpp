// The renderer's page tree: pages counted from the tree itself, whatever its /Count says or however
// it repeats, nests or loops, at most standin::kMaxPdfPages of them, each then loaded by MuPDF in
// constant time. Documents are written at test time; what each should hold follows from how it was
// written.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include "PageTree.h"
#include "PdfText.h"
#include "ZembrixOrvantaRouterStandIn.h"

namespace {

using zembrix::renderer::InstallPageTree;
using zembrix::renderer::kMaxPageTreeDepth;
using zembrix::renderer::kMaxPageTreeVisits;
using zembrix::renderer::LoadPage;
using zembrix::renderer::PageEntry;
using zembrix::renderer::PageTree;
using zembrix::renderer::WalkPageTree;
using zembrix::standin::kMaxPdfPages;

// A runaway catcher, generous for a sanitized build: each document here is walked, installed and
// loaded in well under a second.
constexpr double kRunawaySeconds = 30;

void Quiet(void*, const char*) {}

// A document read from `text`, with its own context; its page tree, once installed, goes with it.
class Opened {
public:
    explicit Opened(std::string text) : text(std::move(text)) {
        ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
        if (ctx == nullptr) return;
        fz_set_warning_callback(ctx, &Quiet, nullptr);
        fz_set_error_callback(ctx, &Quiet, nullptr);
        fz_try(ctx) {
            stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(this->text.data()), this->text.size());
            document = pdf_open_document_with_stream(ctx, stream);
        }
        fz_catch(ctx) document = nullptr;
    }

    ~Opened() {
        if (ctx == nullptr) return;
        pdf_drop_document(ctx, document);
        fz_drop_stream(ctx, stream);
        fz_drop_context(ctx);
    }

    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;

    // What fz_count_pages answers; -1 when it throws.
    int Count() const {
        int count = -1;
        fz_try(ctx) count = fz_count_pages(ctx, &document->super);
        fz_catch(ctx) count = -1;
        return count;
    }

    // The object number of page `index` as LoadPage loads it from `tree` (fz_load_page from the
    // file's own tree without one), and its bounds; -1 when it throws.
    int Load(int index, fz_rect* bounds = nullptr, PageTree* tree = nullptr) const {
        fz_page* page = nullptr;
        int object = -1;
        fz_var(page);
        fz_try(ctx) {
            page = tree != nullptr ? LoadPage(ctx, document, *tree, index) : fz_load_page(ctx, &document->super, index);
            // A reference, or the object itself when MuPDF's map found it.
            pdf_obj* loaded = pdf_page_from_fz_page(ctx, page)->obj;
            object = pdf_is_indirect(ctx, loaded) ? pdf_to_num(ctx, loaded) : pdf_obj_parent_num(ctx, loaded);
            if (bounds != nullptr) *bounds = fz_bound_page(ctx, page);
        }
        fz_always(ctx) fz_drop_page(ctx, page);
        fz_catch(ctx) object = -1;
        return object;
    }

    // The page number MuPDF gives the page object `object` (as links name pages); -1 when it throws.
    int Number(int object) const {
        pdf_obj* ref = nullptr;
        int number = -1;
        fz_var(ref);
        fz_try(ctx) {
            ref = pdf_new_indirect(ctx, document, object, 0);
            number = pdf_lookup_page_number(ctx, document, ref);
        }
        fz_always(ctx) pdf_drop_obj(ctx, ref);
        fz_catch(ctx) number = -1;
        return number;
    }

    fz_context* ctx = nullptr;
    pdf_document* document = nullptr;

private:
    std::string text;
    fz_stream* stream = nullptr;
};

// --- documents ---

// Objects numbered from 1: the catalogue, then the root /Pages node (2), then any added.
class Writer {
public:
    Writer() : objects{"<< /Type /Catalog /Pages 2 0 R >>", ""} {}

    int Add(const std::string& object = "") {
        objects.push_back(object);
        return static_cast<int>(objects.size());
    }
    void Set(int number, const std::string& object) { objects[number - 1] = object; }

    // A page below `parent`, drawing a stream of its own.
    int Page(int parent, const std::string& attributes = "/MediaBox [0 0 100 100]") {
        const int content = Add(PdfStream("", "0 0 10 10 re f"));
        return Add("<< /Type /Page /Parent " + Ref(parent) + " " + attributes + " /Contents " + Ref(content) + " >>");
    }

    std::string Text() const { return PdfText(objects); }

    static std::string Ref(int number) { return std::to_string(number) + " 0 R"; }

    static std::string Node(const std::vector<int>& kids, long long count, int parent = 0,
                            const std::string& attributes = "") {
        std::string text = "<< /Type /Pages /Kids [";
        for (int kid : kids) text += Ref(kid) + " ";
        text += "] /Count " + std::to_string(count);
        if (parent != 0) text += " /Parent " + Ref(parent);
        return text + " " + attributes + " >>";
    }

private:
    std::vector<std::string> objects;
};

// A page's entry as written: the page and its stream, the object just before it.
PageEntry Written(int page) { return PageEntry{page, page - 1}; }

struct Built {
    std::string text;
    std::vector<PageEntry> pages;
    bool more = false;
};

struct Shape {
    std::string name;
    std::function<Built()> build;
};

void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

// `count` pages in the root's /Kids, which says it holds `claimed`.
Built Flat(int count, long long claimed) {
    Writer writer;
    Built built;
    std::vector<int> kids;
    for (int index = 0; index < count; ++index) kids.push_back(writer.Page(2));
    writer.Set(2, Writer::Node(kids, claimed));
    for (int index = 0; index < count && index < kMaxPdfPages; ++index) built.pages.push_back(Written(kids[index]));
    built.more = count > kMaxPdfPages;
    built.text = writer.Text();
    return built;
}

// `count` pages in a tree of nodes of `fanOut` kids each, every node's /Count `lie` more than it holds.
Built Nested(int count, int fanOut, long long lie) {
    Writer writer;
    Built built;
    struct Node {
        int object;
        std::vector<int> kids;
        long long held;
    };
    std::vector<int> leaves;
    for (int index = 0; index < count; ++index) leaves.push_back(writer.Add());
    std::map<int, int> parentOf;
    std::vector<Node> nodes;
    // Level by level, until the root's kids fit in one node.
    std::vector<int> level = leaves;
    std::vector<long long> held(leaves.size(), 1);
    while (level.size() > static_cast<std::size_t>(fanOut)) {
        std::vector<int> above;
        std::vector<long long> aboveHeld;
        for (std::size_t start = 0; start < level.size(); start += fanOut) {
            Node node{writer.Add(), {}, 0};
            for (std::size_t index = start; index < level.size() && index < start + fanOut; ++index) {
                node.kids.push_back(level[index]);
                node.held += held[index];
                parentOf[level[index]] = node.object;
            }
            above.push_back(node.object);
            aboveHeld.push_back(node.held);
            nodes.push_back(node);
        }
        level = above;
        held = aboveHeld;
    }
    for (int kid : level) parentOf[kid] = 2;
    for (const Node& node : nodes) {
        writer.Set(node.object, Writer::Node(node.kids, node.held + lie, parentOf[node.object]));
    }
    writer.Set(2, Writer::Node(level, count + lie));
    for (int leaf : leaves) {
        const int content = writer.Add(PdfStream("", "0 0 10 10 re f"));
        writer.Set(leaf, "<< /Type /Page /Parent " + Writer::Ref(parentOf[leaf]) +
                             " /MediaBox [0 0 100 100] /Contents [" + Writer::Ref(content) + "] >>");
        if (static_cast<int>(built.pages.size()) < kMaxPdfPages) built.pages.push_back(PageEntry{leaf, content});
    }
    built.more = count > kMaxPdfPages;
    built.text = writer.Text();
    return built;
}

// Nodes D1..Dk, each with two kids that are the same node below it (D1's the one page), the root
// naming Dk: 2^k pages. With `empty`, D1 names none, and one page follows Dk.
Built Fanning(int levels, bool empty) {
    Writer writer;
    Built built;
    std::vector<int> node(levels + 1, 0);
    for (int level = 1; level <= levels; ++level) node[level] = writer.Add();
    const int page = writer.Page(node[1]);
    const int after = empty ? writer.Page(2) : 0;
    for (int level = 1; level <= levels; ++level) {
        const int parent = level == levels ? 2 : node[level + 1];
        const std::vector<int> kids = level == 1 ? (empty ? std::vector<int>{} : std::vector<int>{page, page})
                                                 : std::vector<int>{node[level - 1], node[level - 1]};
        writer.Set(node[level], Writer::Node(kids, empty ? 0 : 1ll << level, parent));
    }
    writer.Set(2, empty ? Writer::Node({node[levels], after}, 1) : Writer::Node({node[levels]}, 1ll << levels));
    if (empty) {
        built.pages.push_back(Written(after));
    } else {
        const long long pages = 1ll << levels;
        for (long long index = 0; index < pages && index < kMaxPdfPages; ++index) built.pages.push_back(Written(page));
        built.more = pages > kMaxPdfPages;
    }
    built.text = writer.Text();
    return built;
}

// A chain of `depth` nodes below the root, the last holding one page, another page after it.
Built Deep(int depth, bool read) {
    Writer writer;
    Built built;
    std::vector<int> node(depth + 1, 2);
    for (int level = 1; level <= depth; ++level) node[level] = writer.Add();
    const int page = writer.Page(node[depth]);
    const int after = writer.Page(2);
    for (int level = 1; level <= depth; ++level) {
        writer.Set(node[level], Writer::Node({level == depth ? page : node[level + 1]}, 1, node[level - 1]));
    }
    writer.Set(2, Writer::Node({depth > 0 ? node[1] : page, after}, 2));
    built.pages = {read ? Written(page) : PageEntry(), Written(after)};
    built.text = writer.Text();
    return built;
}

// `count` kids that all name one page.
Built OnePageNamed(int count) {
    Writer writer;
    Built built;
    const int page = writer.Page(2);
    writer.Set(2, Writer::Node(std::vector<int>(count, page), count));
    for (int index = 0; index < count && index < kMaxPdfPages; ++index) built.pages.push_back(Written(page));
    built.more = count > kMaxPdfPages;
    built.text = writer.Text();
    return built;
}

// The root's kids: a page, then each of `kids` (the text each writes in the array, naming no page),
// then a page.
Built Kids(const std::vector<std::function<std::string(Writer&)>>& kids) {
    Writer writer;
    Built built;
    std::string array;
    const int first = writer.Page(2);
    array += Writer::Ref(first) + " ";
    built.pages.push_back(Written(first));
    for (std::size_t index = 0; index < kids.size(); ++index) {
        array += kids[index](writer) + " ";
        built.pages.push_back(PageEntry());
    }
    const int last = writer.Page(2);
    array += Writer::Ref(last);
    built.pages.push_back(Written(last));
    writer.Set(2, "<< /Type /Pages /Kids [" + array + "] /Count 3 >>");
    built.text = writer.Text();
    return built;
}

// Kids that name no page the document holds: each is one missing entry between two pages.
Built Missing(const std::function<std::string(Writer&)>& kid) { return Kids({kid}); }

std::vector<Shape> Shapes() {
    std::vector<Shape> shapes;
    for (int count : {1, 2, 7, 1000, kMaxPdfPages, kMaxPdfPages + 1, 25000}) {
        shapes.push_back({"Flat" + std::to_string(count), [count] { return Flat(count, count); }});
    }
    for (int count : {1, 5, 40, 1000, kMaxPdfPages + 7}) {
        for (int fanOut : {2, 3, 16}) {
            shapes.push_back({"Nested" + std::to_string(count) + "By" + std::to_string(fanOut),
                              [count, fanOut] { return Nested(count, fanOut, 0); }});
        }
    }
    // What /Count says, too many or too few, at the root or in every node.
    for (long long claimed : {0ll, 1ll, 2ll, 10ll, 1000000ll, 2147483647ll, -1ll, -2147483647ll}) {
        const std::string name = claimed < 0 ? "Minus" + std::to_string(-claimed) : std::to_string(claimed);
        shapes.push_back({"FlatClaiming" + name, [claimed] { return Flat(3, claimed); }});
    }
    for (long long lie : {-1000ll, -1ll, 1ll, 2147483647ll}) {
        const std::string name = lie < 0 ? "Minus" + std::to_string(-lie) : std::to_string(lie);
        shapes.push_back({"NestedLying" + name, [lie] { return Nested(40, 3, lie); }});
    }
    for (int levels : {1, 5, 13, 14, 20, 30}) {
        shapes.push_back({"Fanning" + std::to_string(levels), [levels] { return Fanning(levels, false); }});
    }
    shapes.push_back({"FanningOverNothing30", [] { return Fanning(30, true); }});
    for (int depth : {1, 10, kMaxPageTreeDepth - 1}) {
        shapes.push_back({"Deep" + std::to_string(depth), [depth] { return Deep(depth, true); }});
    }
    for (int depth : {kMaxPageTreeDepth, 100000}) {
        shapes.push_back({"TooDeep" + std::to_string(depth), [depth] { return Deep(depth, false); }});
    }
    for (int count : {kMaxPdfPages, 100000}) {
        shapes.push_back({"OnePageNamed" + std::to_string(count), [count] { return OnePageNamed(count); }});
    }
    // Loops: a node that is its own kid, and one that is its kid's kid.
    shapes.push_back({"RootItsOwnKid", [] { return Missing([](Writer&) { return Writer::Ref(2); }); }});
    shapes.push_back({"NodeItsOwnKid", [] {
                          return Missing([](Writer& writer) {
                              const int node = writer.Add();
                              writer.Set(node, Writer::Node({node}, 1, 2));
                              return Writer::Ref(node);
                          });
                      }});
    shapes.push_back({"NodeItsKidsKid", [] {
                          return Missing([](Writer& writer) {
                              const int node = writer.Add();
                              const int kid = writer.Add();
                              writer.Set(node, Writer::Node({kid}, 1, 2));
                              writer.Set(kid, Writer::Node({node}, 1, node));
                              return Writer::Ref(node);
                          });
                      }});
    // Pages whose /Parent chain loops or is longer than the tree may be deep.
    shapes.push_back({"PageItsOwnParent", [] {
                          return Missing([](Writer& writer) {
                              const int page = writer.Add();
                              writer.Set(page, "<< /Type /Page /Parent " + Writer::Ref(page) +
                                                   " /MediaBox [0 0 100 100] >>");
                              return Writer::Ref(page);
                          });
                      }});
    shapes.push_back({"PageWithLongParentChain", [] {
                          return Missing([](Writer& writer) {
                              int parent = 2;
                              for (int link = 0; link < kMaxPageTreeDepth; ++link) {
                                  const int node = writer.Add("<< /Type /Pages /Kids [] /Count 0 /Parent " +
                                                              Writer::Ref(parent) + " >>");
                                  parent = node;
                              }
                              return Writer::Ref(writer.Page(parent));
                          });
                      }});
    // Kids that are no page.
    const std::vector<std::pair<std::string, std::function<std::string(Writer&)>>> notPages = {
        {"AbsentObject", [](Writer&) { return std::string("9999 0 R"); }},
        {"ObjectZero", [](Writer&) { return std::string("0 0 R"); }},
        {"Integer", [](Writer&) { return std::string("5"); }},
        {"Null", [](Writer&) { return std::string("null"); }},
        {"Name", [](Writer&) { return std::string("/Page"); }},
        {"IntegerObject", [](Writer& writer) { return Writer::Ref(writer.Add("42")); }},
        {"ArrayObject", [](Writer& writer) { return Writer::Ref(writer.Add("[1 0 R]")); }},
        {"StringObject", [](Writer& writer) { return Writer::Ref(writer.Add("(page)")); }},
        {"FontObject", [](Writer& writer) {
             return Writer::Ref(writer.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
         }},
        {"UntypedDict", [](Writer& writer) { return Writer::Ref(writer.Add("<< /Foo 1 >>")); }},
        {"PageWrittenInPlace", [](Writer&) { return std::string("<< /Type /Page /MediaBox [0 0 10 10] >>"); }},
    };
    for (const auto& notPage : notPages) {
        shapes.push_back({"KidIs" + notPage.first, [kid = notPage.second] { return Missing(kid); }});
    }
    shapes.push_back({"SeveralNotPages", [notPages] {
                          std::vector<std::function<std::string(Writer&)>> kids;
                          for (const auto& notPage : notPages) kids.push_back(notPage.second);
                          return Kids(kids);
                      }});
    // More kids than a walk looks at, all naming one node that holds no page: the rest is not read.
    shapes.push_back({"MoreKidsThanAWalkVisits", [] {
                          Writer writer;
                          Built built;
                          const int page = writer.Page(2);
                          const int empty = writer.Add("<< /Type /Pages /Kids [] /Count 0 /Parent 2 0 R >>");
                          const int after = writer.Page(2);
                          std::string array = Writer::Ref(page);
                          const std::string kid = " " + Writer::Ref(empty);
                          array.reserve(array.size() + kid.size() * kMaxPageTreeVisits);
                          for (int index = 0; index < kMaxPageTreeVisits; ++index) array += kid;
                          writer.Set(2, "<< /Type /Pages /Kids [" + array + " " + Writer::Ref(after) + "] /Count 2 >>");
                          built.pages = {Written(page), PageEntry()};
                          built.text = writer.Text();
                          return built;
                      }});
    return shapes;
}

std::vector<int> Objects(const std::vector<PageEntry>& pages) {
    std::vector<int> objects;
    for (const PageEntry& page : pages) objects.push_back(page.object);
    return objects;
}

std::vector<int> Contents(const std::vector<PageEntry>& pages) {
    std::vector<int> contents;
    for (const PageEntry& page : pages) contents.push_back(page.content);
    return contents;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class PdfPageTree : public ::testing::TestWithParam<Shape> {};

// Each shape walks to the pages it was written with, and MuPDF then counts those, loads each page
// named (a missing one fails to load) and numbers each page object as the tree does.
TEST_P(PdfPageTree, CountsAndLoadsThePagesWritten) {
    const Built built = GetParam().build();
    const Opened opened(built.text);
    ASSERT_NE(opened.document, nullptr);
    const auto start = std::chrono::steady_clock::now();
    PageTree tree;
    ASSERT_TRUE(WalkPageTree(opened.ctx, opened.document, tree));
    EXPECT_EQ(Objects(tree.pages), Objects(built.pages));
    EXPECT_EQ(Contents(tree.pages), Contents(built.pages));
    EXPECT_EQ(tree.more, built.more);
    ASSERT_TRUE(InstallPageTree(opened.ctx, opened.document, tree));
    EXPECT_EQ(opened.Count(), static_cast<int>(built.pages.size()));
    EXPECT_EQ(pdf_count_pages(opened.ctx, opened.document), static_cast<int>(built.pages.size()));
    const int count = static_cast<int>(built.pages.size());
    std::vector<int> sample;
    for (int index = 0; index < count; index += count > 64 ? count / 16 : 1) sample.push_back(index);
    if (count > 0) sample.push_back(count - 1);
    for (int index : sample) {
        const int object = built.pages[index].object;
        EXPECT_EQ(opened.Load(index, nullptr, &tree), object != 0 ? object : -1) << "page " << index;
        if (object == 0) continue;
        // One of the pages that are this object.
        const int number = opened.Number(object);
        ASSERT_TRUE(number >= 0 && number < count) << "page " << index;
        EXPECT_EQ(built.pages[number].object, object) << "page " << index;
    }
    EXPECT_EQ(opened.Load(count, nullptr, &tree), -1);
    EXPECT_LT(SecondsSince(start), kRunawaySeconds);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PdfPageTree, ::testing::ValuesIn(Shapes()),
                         [](const ::testing::TestParamInfo<Shape>& info) { return info.param.name; });

// Each of the ten thousand kids naming one page loads in constant time: loading them all is as
// quick as loading any few.
TEST(PdfPageTreeLoading, EveryPageOfAHundredThousandKidsNamingOne) {
    const Built built = OnePageNamed(100000);
    const Opened opened(built.text);
    ASSERT_NE(opened.document, nullptr);
    const auto start = std::chrono::steady_clock::now();
    PageTree tree;
    ASSERT_TRUE(WalkPageTree(opened.ctx, opened.document, tree));
    ASSERT_EQ(tree.pages.size(), static_cast<std::size_t>(kMaxPdfPages));
    EXPECT_TRUE(tree.more);
    ASSERT_TRUE(InstallPageTree(opened.ctx, opened.document, tree));
    const int page = built.pages[0].object;
    int loaded = 0;
    for (int index = 0; index < kMaxPdfPages; ++index) loaded += opened.Load(index, nullptr, &tree) == page ? 1 : 0;
    EXPECT_EQ(loaded, kMaxPdfPages);
    EXPECT_LT(SecondsSince(start), kRunawaySeconds);
}

// Attributes a page inherits from the nodes above it still apply once its tree is installed: the
// bounds MuPDF gives each page are the crop box (else the media box) nearest above it, turned by
// the nearest /Rotate.
TEST(PdfPageTreeLoading, PagesKeepWhatTheyInherit) {
    struct Case {
        const char* name;
        double width;
        double height;
    };
    Writer writer;
    const int node = writer.Add();
    const int inner = writer.Add();
    // Below the root (media box 200 by 300, turned 90 degrees), below its node (crop box 50 by 80,
    // turned 180) and below the node's own node (its own media and crop boxes).
    const int fromRoot = writer.Page(2, "");
    const int fromNode = writer.Page(node, "");
    const int ownRotation = writer.Page(node, "/MediaBox [0 0 400 500] /Rotate 270");
    const int fromInner = writer.Page(inner, "");
    const int ownBoxes = writer.Page(inner, "/MediaBox [0 0 30 40] /CropBox [0 0 30 40] /Rotate 0");
    writer.Set(2, Writer::Node({fromRoot, node}, 5, 0, "/MediaBox [0 0 200 300] /Rotate 90"));
    writer.Set(node, Writer::Node({fromNode, ownRotation, inner}, 4, 2, "/CropBox [10 20 60 100] /Rotate 180"));
    writer.Set(inner, Writer::Node({fromInner, ownBoxes}, 2, node, "/MediaBox [0 0 612 792] /CropBox [0 0 612 792]"));
    const std::vector<Case> cases = {
        {"the root's media box, turned", 300, 200}, {"its node's crop box", 50, 80},
        {"its own rotation", 80, 50},           {"its node's boxes", 612, 792},
        {"its own boxes", 30, 40},
    };
    const Opened opened(writer.Text());
    ASSERT_NE(opened.document, nullptr);
    // MuPDF reading the file's own tree is the reference.
    std::vector<fz_rect> before(cases.size());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        ASSERT_NE(opened.Load(static_cast<int>(index), &before[index]), -1);
    }
    PageTree tree;
    ASSERT_TRUE(WalkPageTree(opened.ctx, opened.document, tree));
    EXPECT_EQ(Objects(tree.pages), (std::vector<int>{fromRoot, fromNode, ownRotation, fromInner, ownBoxes}));
    ASSERT_TRUE(InstallPageTree(opened.ctx, opened.document, tree));
    for (std::size_t index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE(cases[index].name);
        fz_rect bounds = fz_empty_rect;
        ASSERT_EQ(opened.Load(static_cast<int>(index), &bounds, &tree), tree.pages[index].object);
        EXPECT_FLOAT_EQ(bounds.x1 - bounds.x0, cases[index].width);
        EXPECT_FLOAT_EQ(bounds.y1 - bounds.y0, cases[index].height);
        EXPECT_FLOAT_EQ(bounds.x1 - bounds.x0, before[index].x1 - before[index].x0);
        EXPECT_FLOAT_EQ(bounds.y1 - bounds.y0, before[index].y1 - before[index].y0);
    }
}

// A document whose catalogue names no page tree, or one that holds no page, has no page.
TEST(PdfPageTreeLoading, NoTreeNoPage) {
    for (const std::string& pages : {std::string("<< /Type /Catalog >>"), std::string("<< /Type /Catalog /Pages 7 >>"),
                                     std::string("<< /Type /Catalog /Pages 2 0 R >>")}) {
        SCOPED_TRACE(pages);
        const Opened opened(PdfText({pages, "<< /Type /Pages /Kids [] /Count 5 >>"}));
        ASSERT_NE(opened.document, nullptr);
        PageTree tree;
        ASSERT_TRUE(WalkPageTree(opened.ctx, opened.document, tree));
        EXPECT_TRUE(tree.pages.empty());
        EXPECT_FALSE(tree.more);
        ASSERT_TRUE(InstallPageTree(opened.ctx, opened.document, tree));
        EXPECT_EQ(opened.Count(), 0);
        EXPECT_EQ(opened.Load(0, nullptr, &tree), -1);
    }
}

// MuPDF repairs a file whose objects are not where its cross-reference table says when a page
// meets one (here the resources every page shares), reading the catalogue again: the pages after
// it still load from the tree, which the file's own /Count contradicts.
TEST(PdfPageTreeLoading, PagesAfterARepairStillLoadFromTheTree) {
    Writer writer;
    const int resources = writer.Add("<< /ExtGState << /G << /BM /Multiply >> >> >>");
    std::vector<int> pages;
    for (int index = 0; index < 3; ++index) {
        pages.push_back(writer.Page(2, "/MediaBox [0 0 100 100] /Resources " + Writer::Ref(resources)));
    }
    writer.Set(2, Writer::Node({pages[0], pages[1], pages[2], pages[1]}, 1000));
    pages.push_back(pages[1]);
    std::string text = writer.Text();
    // The resources' entry in the table points at the file's header.
    std::size_t entry = text.find("xref\n");
    for (int line = 0; line < 2 + resources; ++line) entry = text.find('\n', entry) + 1;
    text.replace(entry, 10, "0000000005");
    const Opened opened(text);
    ASSERT_NE(opened.document, nullptr);
    ASSERT_FALSE(pdf_was_repaired(opened.ctx, opened.document));
    PageTree tree;
    ASSERT_TRUE(WalkPageTree(opened.ctx, opened.document, tree));
    ASSERT_EQ(Objects(tree.pages), pages);
    ASSERT_TRUE(InstallPageTree(opened.ctx, opened.document, tree));
    for (int index = 0; index < static_cast<int>(pages.size()); ++index) {
        EXPECT_EQ(opened.Load(index, nullptr, &tree), pages[index]) << "page " << index;
        EXPECT_EQ(opened.Count(), static_cast<int>(pages.size())) << "page " << index;
    }
    EXPECT_TRUE(pdf_was_repaired(opened.ctx, opened.document));
}

} // namespace
