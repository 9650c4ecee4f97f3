// PDF documents written at test time.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// A PDF of these objects, numbered from 1 in order, the first its catalogue, with its
// cross-reference table in order.
inline std::string PdfText(const std::vector<std::string>& objects) {
    std::string text = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t index = 0; index < objects.size(); ++index) {
        offsets.push_back(text.size());
        text += std::to_string(index + 1) + " 0 obj\n" + objects[index] + "\nendobj\n";
    }
    const std::size_t xref = text.size();
    const std::string size = std::to_string(objects.size() + 1);
    text += "xref\n0 " + size + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        text += line;
    }
    return text + "trailer\n<< /Size " + size + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

// A stream object of `data`, with `dictionary`'s entries besides its length.
inline std::string PdfStream(const std::string& dictionary, const std::string& data) {
    return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// A PDF of one page of `width` by `height` points that draws `content` with `resources`; `extra`
// are the objects numbered from 5 on.
inline std::string OnePagePdf(double width, double height, const std::string& content, const std::string& resources,
                              const std::vector<std::string>& extra = {}) {
    char box[96];
    std::snprintf(box, sizeof box, "0 0 %.4f %.4f", width, height);
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        std::string("<< /Type /Page /Parent 2 0 R /MediaBox [") + box + "] /Resources << " + resources +
            " >> /Contents 4 0 R >>",
        PdfStream("", content),
    };
    objects.insert(objects.end(), extra.begin(), extra.end());
    return PdfText(objects);
}

// A Letter page whose content draws form /F, and form F1 (object 5) draws F2 twice, F2 draws F3
// twice, and so on `depth` levels down; the last draws `leaf`. Each form is `dictionary` besides
// its bounding box, and draws `before` ahead of what it draws.
inline std::string FormsFanningOut(int depth, const std::string& leaf, const std::string& dictionary = "",
                                   const std::string& before = "") {
    std::vector<std::string> forms;
    for (int level = 1; level <= depth; ++level) {
        const bool last = level == depth;
        const std::string resources =
            last ? "" : " /Resources << /XObject << /F " + std::to_string(5 + level) + " 0 R >> >>";
        forms.push_back(PdfStream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] " + dictionary + resources,
                                  before + (last ? leaf : "/F Do /F Do")));
    }
    return OnePagePdf(612, 792, "/F Do", "/XObject << /F 5 0 R >>", forms);
}
