#pragma once
// The order item's tab "Exportação": the drawback number of an export item
// and, for indirect exports, the links to the inbound invoices of the goods
// bought for export, each with its export registration (R.E.) and the
// quantity exported. Before the item is saved or its form closed, the links
// of an open order must add up to the item's quantity.
#include "orders/ItemPedidoDetalhes.h"

#include <functional>
#include <memory>

class TF_DigitacaoPedidoDetalheProdutoExportacao;

namespace db {
class UpdateSql;
}
namespace forms {
class GroupBox;
class Panel;
class SpeedButton;
}  // namespace forms
namespace grid {
class TableView;
}

namespace orders {

class AbaExportacao {
public:
    // Builds the tab's controls inside `aba` (the tab sheet, whose tab it
    // shows or hides) and creates the link dialog, owned by the item form.
    AbaExportacao(const ItemPedidoContexto& contexto, forms::Control* aba);
    ~AbaExportacao();

    // Shows the tab for export orders, and the links for indirect exports
    // (whose shipping mode becomes manual and locked).
    void ConfiguraAbaExportacao();
    // The caption and value of the item's quantity on the tab.
    void PageControl1Change(forms::Component* sender);
    // The links of an indirect-export item of an open order must add up to
    // the item's quantity (both rounded to 3 decimals).
    void validaQuantidadeExpIndireta();
    // Reopens the item's links.
    void AtualizaExportacao();

    void btnIncluiExpClick(forms::Component* sender);
    void btnAlteraExpClick(forms::Component* sender);
    void btnExcluiExpClick(forms::Component* sender);
    void Q_ItemPedidoExportacaoAfterInsert();
    void Q_ItemPedidoExportacaoAfterOpen();
    void Q_ItemPedidoExportacaoBeforePost();

    // The material of the item's product (0 when none).
    double materialProduto() const;
    // The item's average weight: PESO_MEDIO, else the stored one (the item's
    // stock average, else the product's net weight, else 0).
    double pesoMedioItem() const;
    bool abaVisivel() const;

    forms::DBText* lblProduto;
    forms::Label* lblTituloQuantidade;  // "Quilos" or "Unidade"
    forms::Label* lblQuantidade;
    forms::DBEdit* DBEditdrAWN;
    forms::GroupBox* GroupBoxExp;  // "Nota Entrada Referenciada (Exportação Indireta)"
    grid::TableView* cxGridExportacao;
    forms::Panel* pnlBotoesExportacao;
    forms::SpeedButton* btnIncluiExp;
    forms::SpeedButton* btnAlteraExp;
    forms::SpeedButton* btnExcluiExp;

    std::unique_ptr<db::Query> Q_ItemPedidoExportacao;
    std::unique_ptr<db::DataSource> DS_ItemPedidoExportacao;
    std::unique_ptr<db::UpdateSql> Upd_ItemPedidoExportacao;
    TF_DigitacaoPedidoDetalheProdutoExportacao* dialogo = nullptr;

    // The item form's shipping mode choice, locked for indirect exports.
    forms::Control* formaExpedicao = nullptr;
    // The item form's FocaEditAposMensagem, run after a balance refusal.
    std::function<void()> focaEditAposMensagem;
    // Set by the item form's "Sair": the item's changes are dropped, so the
    // window closes without the balance check.
    bool descartandoItem = false;

private:
    ItemPedidoContexto contexto_;
    forms::Control* aba_;
};

}  // namespace orders
