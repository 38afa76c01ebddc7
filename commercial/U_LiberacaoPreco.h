#pragma once
// The price-release list window: the releases of one company, newest first.
// It owns the release rows (MainTable); its detail form edits them and every
// post passes the release validation of MainTableBeforePost.
#include "framework/C_EntryGrid5.h"
#include "platform/db/Value.h"

#include <memory>

namespace forms {
class DBLookupComboBox;
class Label;
class Panel;
class SpeedButton;
}  // namespace forms
namespace grid {
class DataGrid;
}

class TF_LiberacaoPrecoDetalhe;

// Layout only: the grid, the top panel with the company combo.
class TCF_LiberacaoPreco : public TF_EntryGrid5 {
public:
    explicit TCF_LiberacaoPreco(forms::Component* owner, std::string name = "F_LiberacaoPreco");
    std::string className() const override { return "TCF_LiberacaoPreco"; }

    forms::Panel* Panel1;
    forms::Label* Label1;  // "Empresa"
    forms::DBLookupComboBox* DBLookupComboBox1;
    grid::DataGrid* DBGrid1;
    forms::Panel* Panel2;
    forms::SpeedButton* SpeedButton1;  // "Planilha de Liberação"
    std::unique_ptr<db::Query> Q_Empresa;
    std::unique_ptr<db::DataSource> DS_Empresa;
    std::unique_ptr<db::Query> Q_Parametros;
    std::unique_ptr<db::Query> Q_PermissaoUsuario;
};

class TF_LiberacaoPreco : public TCF_LiberacaoPreco {
public:
    explicit TF_LiberacaoPreco(forms::Component* owner, std::string name = "F_LiberacaoPreco");
    ~TF_LiberacaoPreco() override;
    std::string className() const override { return "TF_LiberacaoPreco"; }

    void FormCreate(forms::Component* sender);
    void FormShow(forms::Component* sender);
    void FormDestroy(forms::Component* sender);
    // Lists the releases of the combo's company.
    void B_LocalizaClick(forms::Component* sender);
    void DBLookupComboBox1CloseUp(forms::Component* sender);
    // B_Novo: a new release; B_Altera or the grid: the current one;
    // B_Exclui: deletes the current one after the question.
    void B_NovoClick(forms::Component* sender);
    void MainTableAfterOpen();
    void MainTableAfterInsert();
    // The release validation; a refusal shows its message and aborts the post.
    void MainTableBeforePost();
    void SpeedButton1Click(forms::Component* sender);
    void DBGrid1TitleClick(grid::GridColumn& column);
    void B_PrintClick(forms::Component* sender);

    // The company under the combo (Null when none).
    db::Value EmpresaSelecionada() const;
    // The company's tabela_preco_descentralizada is 1.
    bool TabelaPrecoDescentralizada() const;

    TF_LiberacaoPrecoDetalhe* F_LiberacaoPrecoDetalhe = nullptr;

private:
    // The combo's company, 0 when none is chosen (no release has company 0).
    db::Value empresaOuNenhuma() const;
    void reabreParametros();
    [[noreturn]] void recusa(const std::string& texto, bool erro, forms::Control* foco = nullptr);
};

// The instance the order form creates and drives.
extern TF_LiberacaoPreco* F_LiberacaoPreco;

struct TLiberacaoTelaPedido;

namespace commercial {
// The statement of the release rows with their names, without WHERE and ORDER BY.
extern const char* const kLiberacaoPrecoSelect;

// ---- What the order form calls to release the price of an order line

// The minimum quantity of a release made for an order line: the order's
// forecast quantity for negotiated-quantity type "P", the line's quantity
// for "I", else 0.
double PesoMinimoLiberacaoPedido(const std::string& tipoQtdeNegociada, double quantidadePrevista,
                                 double quantidadeItemFator);

// The statement of an order line's releases: the line's own first, then
// those made for no line.
extern const char* const kLiberacaoItemPedidoSelect;

// Opens `q` (over kLiberacaoItemPedidoSelect) for the order line's keys and
// gives the first release found, Null when there is none.
db::Value AbreLiberacaoItemPedido(db::Query& q, double cliente, double representante, double tabela, double produto,
                                  double empresa, db::DateTime data, double quantidade, double itemPedido);

// The release of the order line's keys (client and representative codes,
// table, product, company, date, minimum quantity) made for this line or for
// no line, the line's own first; Null when there is none.
db::Value BuscaLiberacaoItemPedido(double cliente, double representante, double tabela, double produto, double empresa,
                                   db::DateTime data, double quantidade, double itemPedido);

// Opens the release editor on the order line: lists the line's company,
// then alters the release `idLiberacao` (only the released price handed
// over) or, when it is Null, inserts a release filled from `linha`. The
// hand-over is emptied afterwards, also when the editor failed.
void LiberaPrecoItemPedido(TF_LiberacaoPreco& lista, const TLiberacaoTelaPedido& linha, const db::Value& idLiberacao);
}  // namespace commercial
