// The dot-matrix sheet of the order-printing window: 80 columns, 6 lines per
// inch, 10 characters per inch; one order to a block of 29 lines, one or two
// blocks a page.
#include "orders/U_DigitacaoPedidoParametroRelatorio.h"

#include "platform/db/Field.h"
#include "platform/forms/RadioGroup.h"
#include "platform/grid/DisplayFormat.h"

#include <QString>

#include <cmath>

namespace {

// The field's text ("" for null); dates as dd/mm/yyyy.
std::string texto(db::Query& q, const char* campo) {
    const db::Field& f = q.fieldByName(campo);
    if (f.isNull()) return {};
    if (f.dataType() == db::DataType::Date || f.dataType() == db::DataType::DateTime)
        return grid::formatDateTime(db::DateTime{std::floor(f.asDateTime().days)}, "dd/mm/yyyy");
    return f.asString();
}

// The first `n` characters of a text (characters, not bytes).
std::string corta(const std::string& s, int n) { return QString::fromStdString(s).left(n).toStdString(); }

// Item lines of a block: s+10 to s+27; when an order goes on past them, the
// last of them carries the continuation mark and the items go on from s+11
// of the next page.
constexpr int kPrimeiraLinhaItem = 10;
constexpr int kUltimaLinhaItem = 27;
constexpr int kLinhaContinuacao = 11;

}  // namespace

void TF_DigitacaoPedidoParametroRelatorio::ImprimePedidoMatricial(int s) {
    textprint::TextPrinter& p = RDprint1;
    p.Imp(s + 1, 2, "PEDIDO " + texto(Q_Pedidos, "NUMERO_PEDIDO"));
    p.ImpD(s + 1, 80, "DATA " + texto(Q_Pedidos, "DATA_EMISSAO"), textprint::normal);
    p.LinhaH(s + 2, 1, 80);
    p.Imp(s + 3, 2,
          corta("CLIENTE    " + texto(Q_Pedidos, "CODIGO_CLIENTE") + " - " + texto(Q_Pedidos, "NOME_CLIENTE"), 49));
    p.Imp(s + 3, 50, corta("VENDEDOR " + texto(Q_Pedidos, "NOME_FANTASIA_REPRESENTANTE"), 40));
    p.Imp(s + 4, 2, "ENDERECO   " + texto(Q_Pedidos, "CLIENTE_ENDERECO_NUMERO"));
    p.Imp(s + 4, 50, "BAIRRO   " + texto(Q_Pedidos, "CLIENTE_BAIRRO"));
    p.Imp(s + 5, 2, "CIDADE     " + texto(Q_Pedidos, "CLIENTE_CIDADE") + "-" + texto(Q_Pedidos, "CLIENTE_UF"));
    p.Imp(s + 5, 50, "FONE     " + texto(Q_Pedidos, "FONE_CLIENTE"));
    p.Imp(s + 6, 2,
          "COND PAGTO " + texto(Q_Pedidos, "DESCRICAO_CONDICAO_PAGAMENTO") + " - " +
              texto(Q_Pedidos, "ESPECIE_COBRANCA"));
    p.LinhaH(s + 7, 1, 80);
    p.Imp(s + 8, 2, "PRODUTO");
    p.Imp(s + 8, 10, "DESCRIÇÃO");
    p.Imp(s + 8, 52, "UNID.");
    p.Imp(s + 8, 60, "QTDE");
    p.ImpD(s + 8, 80, "UNITÁRIO", textprint::normal);
    p.LinhaH(s + 9, 1, 80);

    AbreItensPedido();
    const int itens = Q_ItemPedido.recordCount();
    int linha = s + kPrimeiraLinhaItem;
    int restantes = itens;
    for (Q_ItemPedido.first(); !Q_ItemPedido.eof(); Q_ItemPedido.next()) {
        // With more items left than lines, the block's last item line takes the mark.
        if (linha == s + kUltimaLinhaItem && restantes > 1) {
            p.ImpD(linha, 80, "**Continua**", textprint::normal);
            p.Novapagina();
            linha = s + kLinhaContinuacao;
        }
        const std::string formato = Q_ItemPedido.fieldByName("QTDE_DECIMAL").asFloat() < 3 ? ",0.00#" : ",0.0000#";
        p.Imp(linha, 2, texto(Q_ItemPedido, "CODIGO_PRODUTO"));
        p.Imp(linha, 10, corta(texto(Q_ItemPedido, "NOME"), 40));
        p.Imp(linha, 52, texto(Q_ItemPedido, "TIPO_UNIDADE_MEDIDA_PRODUTO"));
        p.Imp(linha, 60, grid::formatNumber(Q_ItemPedido.fieldByName("QUANTIDADE").asFloat(), ",0.00#"));
        p.ImpD(linha, 80, grid::formatNumber(Q_ItemPedido.fieldByName("VALOR_UNITARIO").asFloat(), formato),
               textprint::normal);
        ++linha;
        --restantes;
    }
    p.Imp(s + 28, 3, "FAVOR CONFERIR A MERCADORIA NO ATO DA ENTREGA");
    p.Imp(s + 29, 3, "NAO ACEITAREMOS RECLAMACOES POSTERIORES");
}

void TF_DigitacaoPedidoParametroRelatorio::ImprimeMatricial(bool visualizar) {
    const bool umPorPagina = RadioGroup2->itemIndex() == 1;
    RDprint1.setTamanhoQteLinhas(umPorPagina ? 33 : 66);
    RDprint1.setTitulodoRelatorio("Impressão de Pedidos");
    RDprint1.setPreview(visualizar);
    const int enviadosAntes = RDprint1.sentJobs();
    RDprint1.Abrir();
    int linhaInicial = 1;
    bool segundo = false;
    for (Q_Pedidos.first(); !Q_Pedidos.eof(); Q_Pedidos.next()) {
        // A new page comes before an order only, never after the last one.
        if (Q_Pedidos.recNo() > 1 && (umPorPagina || !segundo)) {
            RDprint1.Novapagina();
            linhaInicial = 1;
        }
        ImprimePedidoMatricial(linhaInicial);
        if (!umPorPagina) {
            segundo = !segundo;
            linhaInicial = segundo ? 35 : 1;
        }
    }
    RDprint1.Fechar();
    if (RDprint1.sentJobs() > enviadosAntes) MarcaPedidosImpressos();
}
