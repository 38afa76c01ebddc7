#pragma once
// Small helpers of the order header's save checks: reading the row being
// posted, its old values, one-row look-ups and the refusal that ends a post.
#include "platform/db/Value.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace db {
class Dataset;
class Query;
}  // namespace db
namespace forms {
class Control;
enum class MsgKind;
}  // namespace forms

namespace orders::validacao {

// Shows the message (OK button) and abandons the post silently.
[[noreturn]] void recusa(const std::string& texto, forms::MsgKind tipo);
// Gives the focus to the first control that can take it; failures are ignored.
void foca(std::initializer_list<forms::Control*> controles);

db::Value valor(db::Dataset& t, const char* campo);
double numero(db::Dataset& t, const char* campo);
std::string texto(db::Dataset& t, const char* campo);
bool nulo(db::Dataset& t, const char* campo);
// In edit state, whether the field's value differs from the stored one.
bool mudou(db::Dataset& t, const char* campo);
double numero(const db::Value& v);

// A query on "Data_Base" opened with the parameters given that its statement
// uses (a null bound as a number).
std::unique_ptr<db::Query> abre(const std::string& sql,
                                std::initializer_list<std::pair<const char*, db::Value>> parametros);
// Whether the statement finds a row.
bool existe(const std::string& sql, std::initializer_list<std::pair<const char*, db::Value>> parametros);

}  // namespace orders::validacao
