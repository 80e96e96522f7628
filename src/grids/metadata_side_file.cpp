/*
 * Keeps a grid's metadata in a small XML file beside it, in the PAMDataset form GDAL uses, under a
 * domain of the program's own. Writing builds an XML tree and serialises it; reading parses the
 * text and takes the records of that domain alone. The same domain decides whether an existing
 * side file may be removed.
 */
#include "grids/metadata_side_file.h"

#include <cpl_error.h>
#include <cpl_minixml.h>
#include <cpl_string.h>

#include <cstring>

#include "grids/gdal_session.h"
#include "grids/small_file_reading.h"

namespace velmora {
namespace {

// XML 1.0 holds no control character but tab and the line ends.
std::string cleaned(const std::string& value) {
    std::string text = value;
    // Each replaced byte becomes one '?'. Bytes from 0x80 up pass unchanged, so UTF-8 text
    // survives.
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\n') || u == 0x7f) c = '?';
    }
    return text;
}

// Frees the whole tree on every way out; root is null when parsing failed.
struct xml_tree {
    CPLXMLNode* root;
    ~xml_tree() {
        if (root) CPLDestroyXMLNode(root);
    }
};

bool is_element(const CPLXMLNode* node, const char* name) {
    return node->eType == CXT_Element && std::strcmp(node->pszValue, name) == 0;
}

// The text of an element, its attributes left out.
std::string text_of(const CPLXMLNode* element) {
    std::string text;
    for (const CPLXMLNode* child = element->psChild; child; child = child->psNext)
        if (child->eType == CXT_Text) text += child->pszValue;
    return text;
}

// Metadata elements of other domains, or without a domain, are passed over.
const CPLXMLNode* our_domain(const CPLXMLNode* dataset) {
    for (const CPLXMLNode* child = dataset->psChild; child; child = child->psNext)
        if (is_element(child, "Metadata") &&
            std::strcmp(CPLGetXMLValue(child, "domain", ""), metadata_domain) == 0)
            return child;
    return nullptr;
}

}  // namespace

std::string metadata_side_file_text(const grid_metadata& metadata) {
    gdal_session gdal;
    xml_tree tree{CPLCreateXMLNode(nullptr, CXT_Element, "PAMDataset")};
    CPLXMLNode* domain = CPLCreateXMLNode(tree.root, CXT_Element, "Metadata");
    CPLAddXMLAttributeAndValue(domain, "domain", metadata_domain);
    for (const metadata_item& item : metadata) {
        CPLXMLNode* record =
            CPLCreateXMLElementAndValue(domain, "MDI", cleaned(item.value).c_str());
        CPLAddXMLAttributeAndValue(record, "key", item.key.c_str());
    }
    // The serialised text is GDAL's allocation, so it is copied before CPLFree.
    char* text = CPLSerializeXMLTree(tree.root);
    std::string xml = text ? text : "";
    CPLFree(text);
    return xml;
}

bool parse_metadata_side_file(const std::string& text, grid_metadata& metadata,
                              std::string& error) {
    metadata.clear();
    gdal_session gdal;
    xml_tree tree{CPLParseXMLString(text.c_str())};
    // The leading "=" makes the search include the root node and its siblings; without it only
    // children would be searched.
    const CPLXMLNode* dataset = tree.root ? CPLGetXMLNode(tree.root, "=PAMDataset") : nullptr;
    if (!dataset) {
        error = tree.root ? "it holds no PAMDataset" : gdal.last_error();
        return false;
    }
    const CPLXMLNode* domain = our_domain(dataset);
    // A side file without this domain is no error: the answer is true with empty metadata.
    if (!domain) return true;
    for (const CPLXMLNode* record = domain->psChild; record; record = record->psNext) {
        if (!is_element(record, "MDI")) continue;
        const char* key = CPLGetXMLValue(record, "key", nullptr);
        if (key) metadata.push_back({key, text_of(record)});
    }
    return true;
}

bool side_file_holds_our_metadata(const std::string& path) {
    const small_file file = read_small_file(path, largest_metadata_side_file);
    // A file that cannot be read counts as not ours, so prepare_metadata_side_file leaves it
    // alone.
    if (file.outcome != small_file::state::read) return false;
    gdal_session gdal;
    xml_tree tree{CPLParseXMLString(file.text.c_str())};
    const CPLXMLNode* dataset = tree.root ? CPLGetXMLNode(tree.root, "=PAMDataset") : nullptr;
    return dataset && our_domain(dataset);
}

std::string metadata_key_problem(const grid_metadata& metadata) {
    for (const metadata_item& item : metadata)
        if (!is_metadata_key(item.key))
            return "\"" + item.key + "\" cannot be a metadata key (letters, digits, _ - . only)!";
    return "";
}

bool prepare_metadata_side_file(const grid_metadata& metadata, const std::string& target,
                                bool held_inside, file_group_replacement& group,
                                std::string& error) {
    const std::string side = metadata_side_file_path(target);
    // With nothing to put beside the grid, an old side file would describe the previous one. It is
    // marked for removal only if it holds this program's domain.
    if (metadata.empty() || held_inside) {
        if (side_file_holds_our_metadata(side)) group.remove_stale(side);
        return true;
    }
    return group.add(side, metadata_side_file_text(metadata), error);
}

// The caller owns the list and frees it with CSLDestroy; empty metadata gives null. Each call may
// move the list, hence the reassignment.
char** metadata_list_of(const grid_metadata& metadata) {
    char** list = nullptr;
    for (const metadata_item& item : metadata)
        list = CSLAddNameValue(list, item.key.c_str(), cleaned(item.value).c_str());
    return list;
}

}  // namespace velmora
