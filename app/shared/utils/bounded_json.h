#pragma once

#include <QByteArray>

#include <nlohmann/json.hpp>

// Parses a JSON document from a peer, refusing one nested deeper than `maxDepth` levels before
// anything walks it (copies, comparisons and output recurse). Throws FormatError for a document
// too deep, and nlohmann's parse_error for one that is not JSON.
nlohmann::ordered_json parseBoundedJson(const QByteArray& text, int maxDepth = 64);
