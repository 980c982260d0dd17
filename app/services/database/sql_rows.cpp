/*
 * Converts between SQLite rows and ordered maps, and writes the INSERT and UPDATE text for such a
 * map. The statement builders and bind() walk the same map in the same order, which is what pairs
 * each "?" with its value. The map must therefore stay unchanged between building the text and
 * binding.
 */
#include "services/database/sql_rows.h"

#include "shared/utils/app_errors.h"

#include <sqlite3.h>
#include <SQLiteCpp/Column.h>

namespace SqlRows {

using RowValues::RowMap;

namespace {

// Double quotes make SQLite take the name as an identifier, even when it is also a keyword.
std::string quoted(const std::string& name) {
    return '"' + name + '"';
}

}  // namespace

RowMap read(SQLite::Statement& statement) {
    RowMap row = RowMap::object();
    auto& entries = row.get_ref<RowMap::object_t&>();
    const int count = statement.getColumnCount();
    entries.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const SQLite::Column column = statement.getColumn(i);
        RowMap value;
        switch (column.getType()) {
        case SQLITE_INTEGER: value = static_cast<std::int64_t>(column.getInt64()); break;
        case SQLITE_FLOAT: value = column.getDouble(); break;
        // The explicit length keeps text that contains a zero byte whole.
        case SQLITE_TEXT: value = std::string(column.getText(), static_cast<size_t>(column.getBytes())); break;
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const std::uint8_t*>(column.getBlob());
            value = RowMap::binary(std::vector<std::uint8_t>(bytes, bytes + column.getBytes()));
            break;
        }
        // SQL null ends here, and `value` stays the JSON null it was made as.
        default: break;
        }
        // Column names of one result are distinct, so the entries are appended without lookup.
        entries.emplace_back(column.getName(), std::move(value));
    }
    return row;
}

std::string insertStatement(const char* table, const RowMap& row, bool replace) {
    std::string columns;
    std::string parameters;
    for (const auto& [name, value] : row.items()) {
        columns += (columns.empty() ? "" : ", ") + quoted(name);
        parameters += parameters.empty() ? "?" : ", ?";
    }
    return std::string(replace ? "INSERT OR REPLACE INTO " : "INSERT INTO ") + table + " (" + columns + ") VALUES (" +
           parameters + ")";
}

// For the keys url and title this gives SET "url" = ?, "title" = ? WHERE id = ?. Binding the row
// from 1 returns 3, the index where the caller binds the id.
std::string updateStatement(const char* table, const RowMap& row) {
    std::string assignments;
    for (const auto& [name, value] : row.items()) {
        assignments += (assignments.empty() ? "" : ", ") + quoted(name) + " = ?";
    }
    return std::string("UPDATE ") + table + " SET " + assignments + " WHERE id = ?";
}

int bind(SQLite::Statement& statement, const RowMap& row, int firstIndex) {
    int index = firstIndex;
    for (const auto& [name, value] : row.items()) {
        if (value.is_null()) {
            statement.bind(index);
        } else if (value.is_number_integer()) {
            statement.bind(index, value.get<std::int64_t>());
        } else if (value.is_number_float()) {
            statement.bind(index, value.get<double>());
        } else if (value.is_string()) {
            statement.bind(index, value.get_ref<const std::string&>());
        } else {
            // Booleans, arrays, objects and binary values end here. Parameters before this one are
            // already bound by then.
            throw FormatError(
                QStringLiteral("Column '%1' holds a value SQLite cannot store").arg(QString::fromStdString(name)));
        }
        ++index;
    }
    return index;
}

}  // namespace SqlRows
