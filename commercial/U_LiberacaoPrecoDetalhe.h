#pragma once
// The modal editor of one price release of the release list. Typed codes
// are resolved to keys and names on leaving each edit; the client's default
// price table and payment condition are proposed; the price before comes from
// the table; and an order line can be handed over so that only the price and
// the remaining terms are left to type.
#include "framework/C_DetailGrid5.h"
#include "platform/db/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace db {
class Query;
}
namespace forms {
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class Label;
class Panel;
class SpeedButton;
}  // namespace forms

class TF_LiberacaoPreco;

// An order line handed over by the order form.
struct TLiberacaoTelaPedido {
    double CODIGO_CLIENTE = 0;  // entity code of the client
    double CODIGO_EMPRESA = 0;
    double CODIGO_REPRESENTANTE = 0;  // entity code of the representative
    double SEQUENCIAL_TABELA_PRECO = 0;
    double NUMERO_TABELA = 0;
    double CODIGO_PRODUTO = 0;
    double PRECO_ANTERIOR = 0;
    double PRECO_LIBERADO = 0;
    db::DateTime DATA;
    double COMISSAO = 0;
    double ALTERA_COMISSAO = 0;
    double PRECO_CUSTO_ANTERIOR = 0;
    double PRECO_CUSTO_LIBERADO = 0;
    double ALTERA_PRECO_CUSTO = 0;
    double VENDA_LIBERADA = 0;
    double LIBERADO_PRECO_FORA_ALCADA = 0;
    double PESO_MINIMO_LIBERACAO = 0;
    double SEQUENCIAL_CONDICAO_PAGAMENTO = 0;
    std::string CODIGO_CONDICAO_PAGAMENTO;
    double SEQUENCIAL_ITEM_PEDIDO = 0;
};

// Layout only.
class TCF_LiberacaoPrecoDetalhe : public TF_DetailGrid5 {
public:
    explicit TCF_LiberacaoPrecoDetalhe(forms::Component* owner, std::string name = "F_LiberacaoPrecoDetalhe");
    std::string className() const override { return "TCF_LiberacaoPrecoDetalhe"; }

    forms::Panel* Panel1;
    forms::DBEdit* DBEdit3;  // representative entity code
    forms::DBEdit* DBText3;
    forms::SpeedButton* SpeedButton2;
    forms::DBEdit* DBEdit1;  // client entity code
    forms::DBEdit* DBText1;
    forms::SpeedButton* SpeedButton8;
    forms::DBEdit* DBEdit5;  // price table number
    forms::DBEdit* DBText5;
    forms::SpeedButton* SpeedButton3;
    forms::DBEdit* DBEdit6;  // payment condition code
    forms::DBEdit* DBText6;
    forms::SpeedButton* SpeedButton4;
    forms::DBEdit* DBEdit2;  // product code
    forms::DBEdit* DBText2;
    forms::SpeedButton* SpeedButton1;
    forms::DBDateEdit* AdrockDBDateTimeEdit1;
    forms::DBCheckBox* ckhLiberarRede;
    forms::Panel* Panel2;
    forms::DBEdit* DBEdit9;  // "Quantidade Prevista"
    forms::Panel* Panel3;
    forms::DBEdit* DBText4;  // "Preço Anterior"
    forms::Label* Label4;
    forms::DBEdit* DBEdit4;  // "Preço Liberado"
    forms::DBEdit* DBEdit7;  // commission
    forms::DBCheckBox* AdrockDBCheckBox1;
    forms::DBEdit* DBText8;  // cost before
    forms::DBEdit* DBEdit8;  // released cost
    forms::DBCheckBox* cxDBCheckBox1;
    forms::DBEdit* DBText7;  // releasing user
    forms::DBCheckBox* DBChk_VendaLiberada;
    std::unique_ptr<db::Query> Q_Entidade;

protected:
    forms::DBEdit* campo(forms::Control* parent, const char* name, const char* label, const char* field, int x, int y,
                         int width, bool readOnly = false);
};

class TF_LiberacaoPrecoDetalhe : public TCF_LiberacaoPrecoDetalhe {
public:
    explicit TF_LiberacaoPrecoDetalhe(forms::Component* owner, std::string name = "F_LiberacaoPrecoDetalhe");
    std::string className() const override { return "TF_LiberacaoPrecoDetalhe"; }

    void FormShow(forms::Component* sender);
    void FormClose(forms::Component* sender, forms::CloseAction& action);
    void DBEdit3Exit(forms::Component* sender);
    void DBEdit1Exit(forms::Component* sender);
    void DBEdit5Exit(forms::Component* sender);
    void DBEdit6Exit(forms::Component* sender);
    void DBEdit2Exit(forms::Component* sender);
    void AdrockDBDateTimeEdit1Exit(forms::Component* sender);
    void DBEdit9Exit(forms::Component* sender);
    void DBEdit4Exit(forms::Component* sender);
    void AdrockDBCheckBox1Click(forms::Component* sender);
    void cxDBCheckBox1Click(forms::Component* sender);
    void SpeedButton2Click(forms::Component* sender);
    void SpeedButton8Click(forms::Component* sender);
    void SpeedButton3Click(forms::Component* sender);
    void SpeedButton4Click(forms::Component* sender);
    void SpeedButton1Click(forms::Component* sender);

    void BuscaTabelaPrecoPadrao();
    void BuscaCondicaoPagamentoPadrao();
    void AtivaCondicaoPagamento(bool active);
    void HabilitaPesoMinimo(bool visible);
    void CarregaDadosTelaPedido();

    std::vector<TLiberacaoTelaPedido> vLiberacaoTelaPedido;
    bool Ativo = false;
    bool CondicaoAtiva = true;

private:
    TF_LiberacaoPreco& lista() const;
    db::Query& tabela() const;
    void editaSeNecessario();
    void travaChaves(bool travar);
    void padroes();
    void checkBoxValor(forms::DBCheckBox* check, forms::DBEdit* edit, const char* campo, bool foca);
    void pesquisa(forms::DBEdit* edit, const std::string& sql, int resultado, int coluna, int operador,
                  const char* campo, const std::string& ordem,
                  void (TF_LiberacaoPrecoDetalhe::*saida)(forms::Component*));
    [[noreturn]] void falha(const std::string& texto, bool erro, forms::Control* foco);
};
