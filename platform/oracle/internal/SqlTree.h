#pragma once
#ifndef ORVEX_ORACLE_INTERNAL
#error "Internal to the embedded backend: link orvex_oracle_private to use it"
#endif
// Oracle SQL as a tree of tokens in which each parenthesised part is one node,
// so that rewrites can work one nesting level at a time.
#include "platform/oracle/internal/Token.h"

#include <string>
#include <vector>

namespace oracle {

struct Node {
    Token token;  // for a group: the "(" symbol
    std::vector<Node> children;  // set for a group
    bool group = false;

    bool is(const char* s) const { return !group && token.is(s); }
    bool isWord() const { return !group && token.isWord(); }
    bool isName() const { return !group && token.isName(); }
    static Node word(const std::string& w) { return Node{{TokenKind::Word, w}, {}, false}; }
    static Node symbol(const std::string& s) { return Node{{TokenKind::Symbol, s}, {}, false}; }
    static Node string(const std::string& s) { return Node{{TokenKind::String, s}, {}, false}; }
    static Node quoted(const std::string& s) { return Node{{TokenKind::Quoted, s}, {}, false}; }
    static Node groupOf(std::vector<Node> children) {
        return Node{{TokenKind::Symbol, "("}, std::move(children), true};
    }
};

using Nodes = std::vector<Node>;

// Builds the tree; throws db::DatabaseError on unbalanced parentheses and,
// as a last guard for every walk over the tree, on nesting far deeper than
// the tokenizer lets through.
Nodes buildTree(const Tokens& tokens);
Tokens flatten(const Nodes& nodes);
void flattenInto(const Nodes& nodes, Tokens& out);

// Words that end or start a clause, or that are operators: never a name or an alias.
bool isKeyword(const std::string& upperWord);

// Splits a level at the top-level commas.
std::vector<Nodes> splitCommas(const Nodes& nodes);
// Joins parts with commas (moving them when they are given to it).
Nodes joinCommas(const std::vector<Nodes>& parts);
Nodes joinCommas(std::vector<Nodes>&& parts);

// Index of the first node in [from, size) that is the word, or npos.
size_t findWord(const Nodes& nodes, const char* word, size_t from = 0);

}  // namespace oracle
