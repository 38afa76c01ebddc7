#pragma once
#ifndef ORVEX_ORACLE_INTERNAL
#error "Internal to the embedded backend: link orvex_oracle_private to use it"
#endif
// The rewrites that turn Oracle SQL into SQLite SQL, one concern each.
#include "platform/oracle/internal/SqlTree.h"
#include "platform/oracle/internal/Translation.h"

namespace oracle {

// Schema-qualified tables, sequences, package calls and pseudo-columns
// (SYSDATE, USER, UID) on the flat token list.
// Table names followed by "@LINK" read the database attached as LINK; the
// links named are added to `links` (upper case) when given.
Tokens rewriteNames(const Tokens& tokens, std::vector<std::string>* links = nullptr);

// TABLE(SCHEMA.PACKAGE.FUNCTION(args)) of a registered table function, after
// rewriteNames, into a call of its virtual table (see registerTableFunctions).
Tokens rewriteTableCalls(const Tokens& tokens);

// (+) outer joins into LEFT JOIN, ROWNUM limits, MINUS: on one nesting level.
void rewriteSelects(Nodes& level);

// a || b || c into ORA_CONCAT(a, b, c): on one nesting level.
void rewriteConcat(Nodes& level);

// Bounds of the arithmetic expression (operands joined by + - * / ||) that
// ends just before the operator at `k`, and of the one that starts just after it.
size_t expressionStart(const Nodes& level, size_t k);
size_t expressionEnd(const Nodes& level, size_t k);

// Every ORDER BY key (of a query, a subquery or a window) that names no
// NULLS FIRST / LAST gets Oracle's order: NULLS LAST ascending, NULLS FIRST
// descending. On one nesting level.
void rewriteNullOrdering(Nodes& level);

// A date or number written as text beside a comparison ('10/02/2024', '1,5')
// is read as one when the other side gives a date or a number, as Oracle's
// implicit conversion does.
void rewriteTextLiterals(Nodes& level);

// CREATE / DROP statements in Oracle form; false when the statement is none of them.
bool translateDdl(const Tokens& tokens, Translation& out);

// SET A.X = ..., A.Y = ...  ->  X = ..., Y = ...: SQLite names the assigned
// columns without their table.
Nodes unqualifiedAssignments(const Nodes& assignments);

// MERGE INTO in its UPDATE / INSERT forms; false when the statement is not a MERGE.
bool translateMerge(const Nodes& statement, Translation& out);

// Rewrites a whole statement tree (every nesting level) and renders it.
std::string renderStatement(Nodes& tree);

// Whether a select-list expression is known to give a date.
bool isDateExpression(const Nodes& expr);

}  // namespace oracle
