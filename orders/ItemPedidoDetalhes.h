#pragma once
// What the order item form's detail tabs work on (dispatch criteria and
// reservations, invoicing criterion and remark, export links): the item form,
// which owns their dialogs and saves the item, and the order form, whose item
// dataset is the item being edited. The tabs build their controls inside a
// container the item form gives them and bind them to the order form's item
// data source.
#include "platform/db/Value.h"

#include <string>

class TF_DetailGrid5;
class TF_DigitacaoPedidoDetalhe;

namespace db {
class DataSource;
class Dataset;
class Query;
}  // namespace db
namespace forms {
class Component;
class Control;
class DBEdit;
class DBText;
class Label;
class SpeedButton;
}  // namespace forms

namespace orders {

struct ItemPedidoContexto {
    TF_DetailGrid5& itemForm;  // its MainTable is the order form's item dataset
    TF_DigitacaoPedidoDetalhe& pedido;

    db::Query& item() const;
    db::DataSource* fonteItem() const;
    // The order header: the order list's current row.
    db::Dataset& cabecalho() const;
    double sequencialItem() const;
    double sequencialProduto() const;
    // Unit item: stored kind "U", or "UN" as the item dataset delivers it.
    bool itemUnidade() const;
};

// Saves the item when it is being edited or inserted (the item form's save)
// and puts it back in edit state, so that a dialog can work on its rows.
void GravaItemEmEdicao(const ItemPedidoContexto& contexto);
// Writes the field when the dataset has it (derived columns of the item).
void defineCampo(db::Dataset& dataset, const std::string& campo, const db::Value& valor);
// A warning with OK, then the silent abort.
[[noreturn]] void recusaComAviso(const std::string& mensagem);

// ---- Layout of the tabs and dialogs
inline constexpr unsigned kCorJanela = 0xFFFFFF;  // clWindow
inline constexpr unsigned kCorMenu = 0xF0F0F0;  // clMenu
inline constexpr int kTeclaF3 = 114;

forms::Label* rotulo(forms::Component* dono, forms::Control* pai, const std::string& nome, const std::string& texto,
                     int x, int y, int largura = 160);
forms::DBEdit* edicao(forms::Component* dono, forms::Control* pai, const std::string& nome, db::DataSource* fonte,
                      const std::string& campo, int x, int y, int largura);
forms::DBText* textoCampo(forms::Component* dono, forms::Control* pai, const std::string& nome, db::DataSource* fonte,
                          const std::string& campo, int x, int y, int largura);
// A lookup button beside an edit; F3 in the edit clicks it while it is enabled.
forms::SpeedButton* botaoPesquisa(forms::Component* dono, forms::Control* pai, const std::string& nome,
                                  forms::DBEdit* edit, int x, int y);

}  // namespace orders
