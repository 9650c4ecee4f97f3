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
