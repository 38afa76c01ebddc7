#pragma once
// What the load form's units share: colours, messages and short queries.
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/DialogService.h"

#include <memory>

namespace db {
class DataSource;
}
namespace forms {
class Component;
class Control;
class DBEdit;
class SpeedButton;
}  // namespace forms
#include <string>

namespace romaneio_detalhe {

// The system colours the form paints its edits with.
constexpr unsigned clWindow = 0xFFFFFF;
constexpr unsigned clMenu = 0xF0F0F0;
constexpr unsigned clBtnFace = 0xF0F0F0;
constexpr unsigned clNavy = 0x000080;
constexpr unsigned clRed = 0xFF0000;

// An edit of `campo`; read-only ones only show it, greyed and out of the tab order.
forms::DBEdit* edicao(forms::Component* dono, forms::Control* pai, const char* nome, db::DataSource* origem,
                      const char* campo, int x, int y, int largura, bool somenteLeitura = false);
// The "..." button beside an edit that opens its lookup (F3).
forms::SpeedButton* pesquisa(forms::Component* dono, forms::Control* pai, const char* nome, int x, int y);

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

constexpr const char* kTransportadoraInativa =
    "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ";
constexpr const char* kSemFreteTransbordo =
    "Atenção! É necessário configurar o Método de Cálculo Frete Transbordo para esta Transportadora! Verifique "
    "cadastro de Transportadora, aba Frete Venda!";
constexpr const char* kMotoristaInativo =
    "Atenção! Esse Motorista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";
constexpr const char* kEntregadorInativo =
    "Atenção! Esse Entregador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";

// Employees with an entity row, for the crew look-ups.
constexpr const char* kFuncionariosComEntidade =
    "SELECT /*PRG # 4233*/ F.NOME \"Nome\", F.CODIGO_FUNCIONARIO \"Código\" FROM ORVEX_RH.FUNCIONARIO F, "
    "ORVEX_VEN.V_ENTIDADE V WHERE V.ID_ENTIDADE = F.ID_ENTIDADE AND F.NOME LIKE :WordSearch ORDER BY 1";

// The employee's name (code in `campoCodigo`) into `campoNome`; an employee
// of an inactive entity is refused with `inativo` (focus back in `edit`,
// silent abort).
void funcionario(db::Query& r, const char* campoCodigo, const char* campoNome, const std::string& inativo,
                 forms::Control* edit);

// The older look-up window over `sql` (filtered by :WordSearch): column
// `resultado` of the row chosen, null when none.
db::Value pesquisaAntiga(const std::string& sql, int resultado);
// The newer look-up window, word search on column `campoPadrao`.
db::Value pesquisaNova(const std::string& sql, int resultado, int campoPadrao);

// The display formats of a load's totals (Q_Peso).
void FormataTotais(db::Dataset& totais);

inline void mensagem(const std::string& texto, forms::MsgKind tipo) {
    forms::messageDlg(texto, tipo, {forms::MsgButton::ok});
}

}  // namespace romaneio_detalhe
