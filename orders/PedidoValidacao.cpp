/*
 * Reads fields of a dataset and runs small look-ups for save checks. A field that the dataset
 * lacks reads as null, zero, empty text or unchanged instead of raising. A check that fails calls
 * recusa, whose db::Abort leaves the post by exception once the message is closed.
 */
#include "orders/PedidoValidacao.h"

#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/SqlSession.h"
#include "platform/forms/Control.h"
#include "platform/forms/DialogService.h"

#include <exception>

namespace orders::validacao {

void recusa(const std::string& texto, forms::MsgKind tipo) {
    forms::messageDlg(texto, tipo, {forms::MsgButton::ok});
    throw db::Abort();
}

void foca(std::initializer_list<forms::Control*> controles) {
    for (forms::Control* c : controles) {
        if (!c) continue;
        try {
            if (c->canFocus()) {
                c->setFocus();
                return;
            }
        } catch (const std::exception&) {
            // the next control is tried
        }
    }
}

db::Value valor(db::Dataset& t, const char* campo) {
    db::Field* f = t.findField(campo);
    return f ? f->value() : db::Value{};
}

double numero(const db::Value& v) {
    if (db::isNull(v)) return 0;
    return db::toFloat(v, "valor");
}

double numero(db::Dataset& t, const char* campo) { return numero(valor(t, campo)); }

std::string texto(db::Dataset& t, const char* campo) {
    db::Field* f = t.findField(campo);
    return f ? f->asString() : std::string();
}

bool nulo(db::Dataset& t, const char* campo) {
    db::Field* f = t.findField(campo);
    return !f || f->isNull();
}

// Outside edit state the answer is false even for a filled field, so a check that must also run on
// new rows needs its own state test.
bool mudou(db::Dataset& t, const char* campo) {
    if (t.state() != db::DatasetState::Edit) return false;
    db::Field* f = t.findField(campo);
    return f && !(f->oldValue() == f->value());
}

std::unique_ptr<db::Query> abre(const std::string& sql,
                                std::initializer_list<std::pair<const char*, db::Value>> parametros) {
    auto q = std::make_unique<db::Query>();
    q->setDatabaseName("Data_Base");
    q->sql().setText(sql);
    for (const auto& [nome, v] : parametros) {
        db::Param* p = q->params().findParam(nome);
        if (!p) continue;  // a parameter the statement does not use
        // A null value carries no type, so one is set before binding; Float applies even where the
        // column is a text or a date.
        if (db::isNull(v)) p->setDataType(db::DataType::Float);
        p->setValue(v);
    }
    q->open();
    return q;
}

bool existe(const std::string& sql, std::initializer_list<std::pair<const char*, db::Value>> parametros) {
    return !abre(sql, parametros)->isEmpty();
}

}  // namespace orders::validacao
