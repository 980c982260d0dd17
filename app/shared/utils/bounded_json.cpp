#include "shared/utils/bounded_json.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace BoundedJson {

namespace {

using Ordered = nlohmann::ordered_json;
using Entries = Ordered::object_t::Container;

// Objects this small are checked for repeated keys pair by pair, which is cheaper than an index.
constexpr std::size_t kIndexedFrom = 32;

bool hasRepeatedKey(const Entries& entries) {
    if (entries.size() < kIndexedFrom) {
        for (std::size_t i = 1; i < entries.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if (entries[i].first == entries[j].first) {
                    return true;
                }
            }
        }
        return false;
    }
    std::unordered_set<std::string_view> seen;
    seen.reserve(entries.size());
    for (const auto& entry : entries) {
        if (!seen.insert(entry.first).second) {
            return true;
        }
    }
    return false;
}

// Each repeated key once, in the place of its first appearance, with the value of its last.
void mergeRepeatedKeys(Entries& entries) {
    std::unordered_map<std::string_view, std::size_t> last;
    last.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        last[entries[i].first] = i;
    }
    std::unordered_set<std::string_view> placed;
    placed.reserve(last.size());
    Entries merged;
    merged.reserve(last.size());
    for (const auto& entry : entries) {
        if (placed.insert(entry.first).second) {
            merged.emplace_back(entry.first, std::move(entries[last.at(entry.first)].second));
        }
    }
    entries = std::move(merged);
}

// The SAX side of the one-pass parse: values are appended where they belong without looking a
// key up; repeated keys are merged when their object closes, which a real document never needs.
class OrderedBuilder {
public:
    using number_integer_t = Ordered::number_integer_t;
    using number_unsigned_t = Ordered::number_unsigned_t;
    using number_float_t = Ordered::number_float_t;
    using string_t = Ordered::string_t;
    using binary_t = Ordered::binary_t;

    explicit OrderedBuilder(Ordered& root) : _root(root) {}

    bool null() { return place(nullptr); }
    bool boolean(bool value) { return place(value); }
    bool number_integer(number_integer_t value) { return place(value); }
    bool number_unsigned(number_unsigned_t value) { return place(value); }
    bool number_float(number_float_t value, const string_t&) { return place(value); }
    bool string(string_t& value) { return place(std::move(value)); }
    bool binary(binary_t& value) { return place(std::move(value)); }

    bool start_object(std::size_t) {
        _open.push_back(slot(Ordered::value_t::object));
        return true;
    }
    bool key(string_t& name) {
        static_cast<Entries&>(_open.back()->get_ref<Ordered::object_t&>()).emplace_back(std::move(name), nullptr);
        return true;
    }
    bool end_object() {
        auto& entries = static_cast<Entries&>(_open.back()->get_ref<Ordered::object_t&>());
        if (hasRepeatedKey(entries)) {
            mergeRepeatedKeys(entries);
        }
        _open.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        _open.push_back(slot(Ordered::value_t::array));
        return true;
    }
    bool end_array() {
        _open.pop_back();
        return true;
    }

    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        throw error;
    }

private:
    template <typename Value>
    bool place(Value&& value) {
        slot(std::forward<Value>(value));
        return true;
    }

    // Where the next value goes: the root, the end of the open array, or the value of the key
    // just read. The open containers are never appended to while a child of theirs is open, so
    // the pointers kept to them stay valid.
    template <typename Value>
    Ordered* slot(Value&& value) {
        if (_open.empty()) {
            _root = Ordered(std::forward<Value>(value));
            return &_root;
        }
        Ordered& container = *_open.back();
        if (container.is_array()) {
            auto& elements = container.get_ref<Ordered::array_t&>();
            elements.emplace_back(std::forward<Value>(value));
            return &elements.back();
        }
        Ordered& member = static_cast<Entries&>(container.get_ref<Ordered::object_t&>()).back().second;
        member = Ordered(std::forward<Value>(value));
        return &member;
    }

    Ordered& _root;
    std::vector<Ordered*> _open;
};

}  // namespace

Ordered parseOrdered(QByteArrayView text) {
    Ordered root;
    OrderedBuilder builder(root);
    Ordered::sax_parse(text.begin(), text.end(), &builder);
    return root;
}

bool withinNesting(QByteArrayView text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            if (++depth > limit) {
                return false;
            }
            break;
        case ']':
        case '}':
            if (depth > 0) {
                --depth;
            }
            break;
        default: break;
        }
    }
    return true;
}

QString tooDeepMessage() {
    return QStringLiteral("The JSON document is nested deeper than %1 levels").arg(maxNesting);
}

}  // namespace BoundedJson
