/*
 * Declares the form that holds this worksheet's header state, controls, queries and event
 * handlers. The product rows come from Q_Produtos and reach the grid through DS_Produtos, so the
 * grid handlers and the dataset handlers all act on the same current row. The header codes are
 * kept in plain fields beside the controls, and a handler that changes one has to keep the other
 * in step. The private helpers serve the handlers and are not offered to other forms.
 */
#pragma once
// The release worksheet: prices of many products released at once for one
// header (company, client, representative, price table, payment condition,
// validity period and the retail-chain flag). It lists the standard products
// and every product with a matching release; each row posted is written at
// once by one PL/SQL block that updates the matching release or inserts one.
#include "framework/C_Single_Form5.h"
#include "platform/db/Value.h"

#include <memory>
#include <string>

namespace db {
// Forward declarations are enough for the pointers and references below, but the unique_ptr
// members need the complete db types wherever they are destroyed.
class DataSource;
class Field;
class Query;
}  // namespace db
namespace forms {
class Button;
class CheckBox;
class DateEdit;
class DBLookupComboBox;
class Edit;
class Label;
class Panel;
class SpeedButton;
}  // namespace forms
namespace grid {
class GridColumn;
class TableView;
}  // namespace grid
class TNumEdit;

class TF_LiberacaoPrecoProduto : public TF_Single_Form5 {
public:
    explicit TF_LiberacaoPrecoProduto(forms::Component* owner, std::string name = "F_LiberacaoPrecoProduto");
    // Defined out of line because destroying the unique_ptr members needs db::Query and
    // db::DataSource complete, and here they are only declared.
    ~TF_LiberacaoPrecoProduto() override;
    std::string className() const override { return "TF_LiberacaoPrecoProduto"; }

    void FormCreate(forms::Component* sender);
    void FormShow(forms::Component* sender);
    void B_SairClick(forms::Component* sender);
    // The key comes by reference, so a change made here is seen by whoever raised the event.
    void FormKeyUp(forms::Component* sender, forms::Key& key, forms::ShiftState shift);
    void NumEdit1Exit(forms::Component* sender);
    void NumEdit2Exit(forms::Component* sender);
    void NumEdit3Exit(forms::Component* sender);
    void NumEdit4Exit(forms::Component* sender);
    void SpeedButton2Click(forms::Component* sender);
    void SpeedButton8Click(forms::Component* sender);
    void SpeedButton3Click(forms::Component* sender);
    void SpeedButton4Click(forms::Component* sender);
    void AdrockDateTimeEdit2Exit(forms::Component* sender);
    void dblEmpresaClick(forms::Component* sender);
    void CheckBox1Click(forms::Component* sender);
    void b_executeClick(forms::Component* sender);
    void Q_ProdutosBeforeOpen();
    void Q_ProdutosAfterOpen();
    void Q_ProdutosAfterInsert();
    void Q_ProdutosAfterScroll();
    void Q_ProdutosBeforePost();
    void Q_ProdutosAfterDelete();
    void B_AdicionaClick(forms::Component* sender);
    void B_ExcluiClick(forms::Component* sender);
    void b_produtosClick(forms::Component* sender);
    void DTVProdutoCODIGO_PRODUTOPropertiesButtonClick(forms::Component* sender);
    void DTVProdutoCODIGO_PRODUTOPropertiesValidate(db::Field& field);
    void DTVProdutoPESO_MINIMOPropertiesValidate(db::Field& field);
    void DTVProdutoKeyDown(forms::Component* sender, forms::Key& key, forms::ShiftState shift);
    void DTVProdutoFocusedRecordChanged(forms::Component* sender);
    void DTVProdutoFocusedItemChanged();
    void BuscaProdutoPlanilha();

    // Header state; 0 = not chosen.
    double v_codigo_representante = 0;
    // The codes are doubles, which hold whole numbers exactly up to 2^53, so testing them against
    // 0 is exact.
    double v_codigo_cliente = 0;
    double v_sequencial_tabela_preco = 0;
    double v_sequencial_condicao_pagamento = 0;
    double v_codigo_empresa = 0;
    double v_variacao_unidade_vendida = 0;

    // The control pointers have no initial value and hold garbage until the constructor assigns
    // them, so no handler may run before that.
    forms::Panel* Panel1;
    forms::DBLookupComboBox* dblEmpresa;
    TNumEdit* NumEdit2;
    forms::Label* Label5;
    forms::SpeedButton* SpeedButton8;
    TNumEdit* NumEdit1;
    forms::Label* Label2;
    forms::SpeedButton* SpeedButton2;
    forms::Edit* NumEdit3;
    forms::Label* Label6;
    forms::SpeedButton* SpeedButton3;
    forms::Edit* NumEdit4;
    forms::Label* Label9;
    forms::SpeedButton* SpeedButton4;
    forms::DateEdit* AdrockDateTimeEdit1;
    forms::DateEdit* AdrockDateTimeEdit2;
    forms::CheckBox* CheckBox1;
    forms::SpeedButton* b_execute;
    forms::SpeedButton* B_Adiciona;
    forms::SpeedButton* B_Exclui;
    forms::SpeedButton* b_produtos;
    grid::TableView* DTVProduto;
    forms::Panel* Panel3;  // bottom panel
    forms::Label* Label_Rodape;
    // The form owns its queries and data sources. Members are destroyed in reverse order of
    // declaration, so DS_Empresa goes before QEmpresa and DS_Produtos before Q_Produtos; keep each
    // source below its query.
    std::unique_ptr<db::Query> QEmpresa;
    std::unique_ptr<db::DataSource> DS_Empresa;
    std::unique_ptr<db::Query> Q_Produtos;
    std::unique_ptr<db::DataSource> DS_Produtos;
    std::unique_ptr<db::Query> Q_Entidade;
    std::unique_ptr<db::Query> Q_Parametros;
    std::unique_ptr<db::Query> Q_PermissaoUsuario;
    std::unique_ptr<db::Query> Q_Atualiza;

private:
    // The company under the combo (0 for "<Todas>" or none).
    double empresaCombo() const;
    void postaPendente();
    void ajustaBotoes();
    bool cabecalhoCompleto() const;
    bool colunaFocada(const char* campo) const;
    // Being noreturn, it must leave by an exception and never come back to the caller. Callers can
    // therefore use it as the end of a check with no return after it.
    [[noreturn]] void falha(const std::string& texto, bool erro, forms::Control* foco);
    bool validando_ = false;
};
