#pragma once
// What the load form's units share: colours, messages and short queries.
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/DialogService.h"

#include <memory>
#include <string>

namespace romaneio_detalhe {

// The system colours the form paints its edits with.
constexpr unsigned clWindow = 0xFFFFFF;
constexpr unsigned clMenu = 0xF0F0F0;
constexpr unsigned clBtnFace = 0xF0F0F0;
constexpr unsigned clNavy = 0x000080;
constexpr unsigned clRed = 0xFF0000;

// A query on the shared connection with the statement given.
inline std::unique_ptr<db::Query> consulta(const std::string& nome, const std::string& sql) {
    auto q = std::make_unique<db::Query>(nome);
    q->setDatabaseName("Data_Base");
    q->sql().setText(sql);
    return q;
}

// Sets the field only when the value differs, so that opening a load that
// needs no change leaves it unchanged.
inline void atribui(db::Field& campo, const db::Value& valor) {
    if (db::isNull(valor) ? campo.isNull() : (!campo.isNull() && db::toText(campo.value()) == db::toText(valor)))
        return;
    campo.setValue(valor);
}

inline void mensagem(const std::string& texto, forms::MsgKind tipo) {
    forms::messageDlg(texto, tipo, {forms::MsgButton::ok});
}

}  // namespace romaneio_detalhe
