#pragma once

#include "shared/models/row_values.h"

#include <SQLiteCpp/Statement.h>

#include <string>

// Moving row maps in and out of SQLite statements. Column names come from the records' own
// toMap keys, never from outside input; values always travel as bound parameters.
namespace SqlRows {

// The current row of a statement as a map of column name to value (integer, real, text, null;
// a blob becomes binary, which no record accepts).
RowValues::RowMap read(SQLite::Statement& statement);

// "INSERT [OR REPLACE] INTO table (a, b, ...) VALUES (?, ?, ...)" for the keys of `row`.
std::string insertStatement(const char* table, const RowValues::RowMap& row, bool replace);
// "UPDATE table SET a = ?, b = ?, ... WHERE id = ?" for the keys of `row`.
std::string updateStatement(const char* table, const RowValues::RowMap& row);

// Binds the values of `row` to the parameters from `firstIndex` on; gives the next free index.
int bind(SQLite::Statement& statement, const RowValues::RowMap& row, int firstIndex = 1);

}  // namespace SqlRows
