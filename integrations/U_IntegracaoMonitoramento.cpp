/*
 * Reports a load as a trip to a monitoring web service over SOAP, cancels it there, and keeps the
 * exchanged XML on the load's row. The company's settings decide whether anything is sent;
 * MontaViagemRomaneio then fills a trip from nested queries, GeraEnvelopeMonitoramento makes a
 * text copy of it, and a port from RetornaPortaMonitoramento performs the call through a transport
 * that records the raw reply. The functions in namespace monitoramento drive this from a screen,
 * writing to a log and handing back a Marcacao with the new state. A small dialog takes a protocol
 * number typed by hand.
 */
#include "integrations/U_IntegracaoMonitoramento.h"

#include "dbutil/U_Global_Library.h"
#include "framework/Pictures.h"
#include "host/InstallationSettings.h"
#include "integrations/U_RegistroContratos.h"
#include "platform/db/Convert.h"
#include "platform/db/Query.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Label.h"
#include "platform/forms/RichEdit.h"
#include "platform/net/HttpClient.h"
#include "platform/soap/Errors.h"
#include "platform/soap/HttpTransport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamWriter>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

// Reset by the dialog's destructor when it points at the instance being destroyed.
TF_RomaneioDetalheMonitoramento* F_RomaneioDetalheMonitoramento = nullptr;

// The trip's header row. Driver, the driver's contact and weighing are outer-joined, so a load
// without them still yields a row with nulls. Company, region, postal code, city and parameters
// are required: if one of them is missing there is no row, and MontaViagemRomaneio reports the
// load as not found.
const char* const SQLViagemRomaneio =
    "SELECT r.sequencial_romaneio, e.cgc, r.sequencial_transportadora, cd.codigo_municipio_ibge,\n"
    "       rv.sequencial_regiao_venda, rv.nome nome_regiao, pr.temperatura_minima, pr.temperatura_maxima,\n"
    "       f.nome nome_motorista, r.placa_veiculo, et.fone fone_motorista, pr.tipo_monitoramento,\n"
    "       ps.peso_bruto\n"
    "  FROM orvex_ven.romaneio r, orvex_fis.empresa e, orvex_fin.regiao_venda rv, orvex_fin.cep cep,\n"
    "       orvex_fin.cidade cd, orvex_rh.funcionario f, orvex_ven.entidade et, orvex_pec.pesagem ps,\n"
    "       orvex_ven.parametros pr\n"
    " WHERE r.sequencial_romaneio = :sequencial_romaneio\n"
    "   AND e.codigo_empresa = r.codigo_empresa\n"
    "   AND rv.sequencial_regiao_venda = r.sequencial_regiao_venda\n"
    "   AND cep.cep = e.cep\n"
    "   AND cd.codigo = cep.codigo_cidade\n"
    "   AND f.codigo_funcionario(+) = r.codigo_motorista\n"
    "   AND et.id_entidade(+) = f.id_entidade\n"
    "   AND ps.id_pesagem(+) = r.id_pesagem\n"
    "   AND pr.codigo_empresa = r.codigo_empresa";

// The orders of the load, or of its transshipment loads, with their issued
// invoices; the place of an order is its delivery place, else "C" and its
// customer (the customer's own address).
#define ORVEX_MONIT_PEDIDOS_DA_VIAGEM                                                                          \
    "   AND pd.sequencial_romaneio IN (SELECT SEQUENCIAL_ROMANEIO FROM ORVEX_VEN.ROMANEIO R WHERE "            \
    "R.POSSUI_ROMANEIO_TRANSBORDO = 0 AND R.SEQUENCIAL_ROMANEIO = :sequencial_romaneio UNION ALL SELECT "      \
    "SEQUENCIAL_ROMANEIO FROM ORVEX_VEN.ROMANEIO R WHERE R.SEQUENCIAL_ROMANEIO_MESTRE = :sequencial_romaneio " \
    "AND R.TRANSBORDO_CARGA = 1)\n"                                                                            \
    "   AND ns.sequencial_pedido = pd.sequencial_pedido\n"                                                     \
    "   AND ns.situacao = 'I'\n"                                                                               \
    "   AND NVL(pd.situacao, ' ') <> 'C'\n"

// Identifies a place. The "C" prefix keeps customer 15 ("C15") apart from delivery place 15
// ("15"). SQLEntregasRomaneio returns this key and SQLNotasEntrega compares against it, so both
// must go on using the same expression.
#define ORVEX_MONIT_CHAVE_LOCAL "NVL(TO_CHAR(pd.sequencial_local_entrega), 'C' || TO_CHAR(pd.codigo_cliente))"

// One row per place, however many orders go there. MAX serves to reduce the grouped orders to one
// value: the highest loading order, the latest estimate, and, if several customers share a
// delivery place, the last name in sort order. The address columns switch together between
// customer and delivery place by the same null test. Sorting by column 2 puts the deliveries in
// loading order, with the key settling ties.
const char* const SQLEntregasRomaneio =
    "SELECT " ORVEX_MONIT_CHAVE_LOCAL
    " chave_local,\n"
    "       MAX(pd.ordem_carregamento) sequencia,\n"
    "       MAX(CASE WHEN pd.sequencial_local_entrega IS NULL THEN c.cgc ELSE le.codigo_local END) codigo,\n"
    "       MAX(c.razao_social) referencia,\n"
    "       MAX(CASE WHEN pd.sequencial_local_entrega IS NULL THEN c.endereco || ' ' || c.numero\n"
    "                ELSE le.endereco || ' ' || le.numero END) endereco,\n"
    "       MAX(CASE WHEN pd.sequencial_local_entrega IS NULL THEN c.bairro ELSE le.bairro END) bairro,\n"
    "       MAX(CASE WHEN pd.sequencial_local_entrega IS NULL THEN cic.descricao ELSE cil.descricao END) cidade,\n"
    "       MAX(CASE WHEN pd.sequencial_local_entrega IS NULL THEN c.latitude ELSE le.latitude END) latitude,\n"
    "       MAX(CASE WHEN pd.sequencial_local_entrega IS NULL THEN c.longitude ELSE le.longitude END) longitude,\n"
    "       MAX(NVL(pd.data_entrega, ns.data_saida)) estimativa\n"
    "  FROM orvex_ven.pedido pd, orvex_mat.nota_saida ns, orvex_fin.cliente c, orvex_fin.local_entrega le,\n"
    "       orvex_fin.cidade cic, orvex_fin.cidade cil\n"
    " WHERE c.codigo_cliente = pd.codigo_cliente\n"
    "   AND le.sequencial_local_entrega(+) = pd.sequencial_local_entrega\n"
    "   AND cic.codigo(+) = c.codigo_cidade\n"
    "   AND cil.codigo(+) = le.codigo_cidade\n" ORVEX_MONIT_PEDIDOS_DA_VIAGEM " GROUP BY " ORVEX_MONIT_CHAVE_LOCAL
    "\n"
    " ORDER BY 2, 1";

// The invoices of one place, found by its key and by the same order filter as the deliveries. The
// representative is outer-joined, so an order without one keeps its invoice.
const char* const SQLNotasEntrega =
    "SELECT ns.sequencial_nota_saida, ns.sequencial_pedido, pd.ordem_carregamento sequencia, ns.nota_saida,\n"
    "       ns.serie, c.razao_social, ns.peso_bruto, ns.peso_liquido, ns.valor_total,\n"
    "       ns.observacao_corpo || ' ' || ns.observacao_adicional observacoes, pd.codigo_representante,\n"
    "       rp.razao_social nome_vendedor, rp.fone fone_vendedor, rp.e_mail email_vendedor\n"
    "  FROM orvex_ven.pedido pd, orvex_mat.nota_saida ns, orvex_fin.cliente c, orvex_fin.representante rp\n"
    " WHERE c.codigo_cliente = pd.codigo_cliente\n"
    "   AND rp.codigo_representante(+) = pd.codigo_representante\n"
    "   AND " ORVEX_MONIT_CHAVE_LOCAL " = :chave_local\n" ORVEX_MONIT_PEDIDOS_DA_VIAGEM
    " ORDER BY pd.ordem_carregamento, ns.nota_saida, ns.sequencial_nota_saida";

// The items of one invoice, with production data per product of its order. The subqueries lt and
// be group by product before they are joined, because joining the lots directly would repeat an
// item once per lot. A lot's calculated tare is units times unit packaging plus both outer
// packagings: 10 units at 0.05 with 0.3 and 0.5 give 1.3. The recorded tare total wins over it
// when there is one. The earliest production and expiry dates of the lots stand for the product.
const char* const SQLItensNota =
    "SELECT p.codigo_produto, p.descricao, um.descricao unidade, isp.quantidade, isp.valor_unitario, isp.peso,\n"
    "       lt.data_producao, lt.data_validade, lt.peso_lotes, NVL(lt.tara_total, lt.tara_calculada) tara,\n"
    "       be.peso_bruto_expedido\n"
    "  FROM orvex_ven.item_saida_produto isp\n"
    "  JOIN orvex_ven.produto p ON p.sequencial_produto = isp.sequencial_produto\n"
    "  LEFT JOIN orvex_mat.unidade_medida um ON um.unidade_medida = NVL(isp.unidade_medida, p.codigo_unidade_medida)\n"
    "  LEFT JOIN (SELECT ip.sequencial_produto, MIN(le.data_producao) data_producao,\n"
    "                    MIN(le.data_validade) data_validade, SUM(le.peso) peso_lotes,\n"
    "                    SUM(le.tara_total) tara_total,\n"
    "                    SUM(NVL(le.quantidade_unidades, NVL(pp.quantidade_embalagem, 1))\n"
    "                        * NVL(pp.peso_embalagem_individual, 0) + NVL(pp.peso_embalagem, 0)\n"
    "                        + NVL(pp.peso_embalagem_coletiva, 0)) tara_calculada\n"
    "               FROM orvex_ven.item_pedido ip\n"
    "               JOIN orvex_ven.produto pp ON pp.sequencial_produto = ip.sequencial_produto\n"
    "               JOIN orvex_ven.item_pedido_lote ipl ON ipl.sequencial_item_pedido = ip.sequencial_item_pedido\n"
    "               JOIN orvex_pcp.lote_entrada le ON le.id_lote_entrada = ipl.id_lote_entrada\n"
    "              WHERE ip.sequencial_pedido = :sequencial_pedido\n"
    "              GROUP BY ip.sequencial_produto) lt ON lt.sequencial_produto = isp.sequencial_produto\n"
    "  LEFT JOIN (SELECT ip.sequencial_produto,\n"
    "                    SUM(CASE WHEN ip.modo_embarque = 'B' THEN NVL(ip.quantidade_peso_bruto, 0)\n"
    "                             ELSE NVL(ip.quantidade_peso, 0)\n"
    "                                  + CASE WHEN NVL(pp.tipo_classificacao, ' ') <> 'CCO'\n"
    "                                         THEN (NVL(pp.peso_embalagem, 0) + NVL(pp.peso_embalagem_coletiva, 0)\n"
    "                                               + NVL(pp.tara_producao, 0)) * NVL(ip.quantidade_faturamento, 0)\n"
    "                                         ELSE 0 END END) peso_bruto_expedido\n"
    "               FROM orvex_ven.item_pedido ip\n"
    "               JOIN orvex_ven.produto pp ON pp.sequencial_produto = ip.sequencial_produto\n"
    "              WHERE ip.sequencial_pedido = :sequencial_pedido\n"
    "              GROUP BY ip.sequencial_produto) be ON be.sequencial_produto = isp.sequencial_produto\n"
    " WHERE isp.sequencial_nota_saida = :sequencial_nota_saida\n"
    "   AND isp.situacao = 'I'\n"
    "   AND EXISTS (SELECT 1 FROM orvex_ven.romaneio r WHERE r.sequencial_romaneio = :sequencial_romaneio)\n"
    " ORDER BY isp.sequencial_item_saida";

namespace {

// q and s convert between the program's UTF-8 strings and Qt's; every text that enters or leaves
// Qt here should pass through them to keep its accents.
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }

void prepara(db::Query& query, const std::string& sql) {
    query.setDatabaseName("Data_Base");
    query.sql().setText(sql);
}

// The defaults describe a company without a settings row: ligado is false, so nothing is sent for
// it.
struct Parametros {
    bool ligado = false;
    std::string layout, url, usuario, senha, codigoCancelamento;
};

Parametros leParametros(double empresa) {
    db::Query query;
    prepara(query,
            "select utiliza_monitoramento_viagem, layout_integracao, web_service_url, web_service_usuario,\n"
            "       web_service_senha, codigo_cancelamento, web_service_host, caminho_exportacao_xml\n"
            "  from orvex_ven.parametros where codigo_empresa = :empresa");
    query.paramByName("empresa").setAsFloat(empresa);
    query.open();
    Parametros p;
    // A company without a row gets the defaults, not an error.
    if (query.isEmpty()) return p;
    p.ligado = !query.fieldByName("utiliza_monitoramento_viagem").isNull() &&
               query.fieldByName("utiliza_monitoramento_viagem").asFloat() == 1;
    p.layout = query.fieldByName("layout_integracao").asString();
    // Trimmed because faltaParametro tests it for emptiness: an address of blanks counts as
    // missing.
    p.url = db::trimmed(query.fieldByName("web_service_url").asString());
    p.usuario = query.fieldByName("web_service_usuario").asString();
    p.senha = query.fieldByName("web_service_senha").asString();
    p.codigoCancelamento = query.fieldByName("codigo_cancelamento").asString();
    return p;
}

// The settings checks shared by sending and cancelling: "" when all is set.
std::string faltaParametro(const Parametros& p) {
    // The first gap found is the one reported, in the order address, user, password.
    if (p.url.empty()) return "URL do webservice não está parametrizado!";
    if (p.usuario.empty()) return "O Usuário do webservice não está parametrizado!";
    if (p.senha.empty()) return "A Senha do webservice não está parametrizado!";
    return {};
}

// A number as the shortest decimal text with a point, whatever the locale.
QString decimalCurto(double v) {
    char buffer[64];
    // to_chars ignores the locale and gives the fewest digits that read back as the same number:
    // 1234.50 becomes "1234.5" and 0.1 stays "0.1".
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, static_cast<int>(r.ptr - buffer));
    // A negative zero would otherwise be sent with its sign.
    return text == u"-0" ? QStringLiteral("0") : text;
}

std::unique_ptr<soap::Decimal> decimal(double v) { return std::make_unique<soap::Decimal>(decimalCurto(v)); }

// A null column is sent as 0, not left out.
std::unique_ptr<soap::Decimal> decimal(const db::Field& f) { return decimal(f.isNull() ? 0.0 : f.asFloat()); }

// "0.0": one decimal place, a point as separator.
std::unique_ptr<soap::Decimal> decimalUmaCasa(double v) {
    // QString::number does not follow the user's locale, so the separator stays a point: 1234.56
    // gives "1234.6".
    return std::make_unique<soap::Decimal>(QString::number(v, 'f', 1));
}

// The database's date and time as a UTC value of the same reading.
std::unique_ptr<soap::DateTime> dataHora(const db::DateTime& d) {
    // The whole part is the day and the rest is the time: a fraction of 0.75 is 64800 seconds, or
    // 18:00:00. floor keeps the fraction positive for days below zero as well.
    const double days = std::floor(d.days);
    int y = 0, m = 0, dd = 0;
    db::civilDate(static_cast<std::int64_t>(days), y, m, dd);
    long seconds = std::lround((d.days - days) * 86400.0);
    // Rounding can reach a full day: 0.999999 of a day is 86399.9 seconds and rounds to 86400,
    // which would print as 24:00:00. It is held at 23:59:59 of the same day.
    if (seconds >= 86400) seconds = 86399;
    return std::make_unique<soap::DateTime>(QString::asprintf("%04d-%02d-%02dT%02ld:%02ld:%02ldZ", y, m, dd,
                                                              seconds / 3600, (seconds / 60) % 60, seconds % 60));
}

// A null column gives no object, and the text copy then shows an empty element.
std::unique_ptr<soap::DateTime> dataHora(const db::Field& f) { return f.isNull() ? nullptr : dataHora(f.asDateTime()); }

QString texto(const db::Field& f) { return q(f.asString()); }

// -------------------------------------------------------------- the copies

class ElementoXML {
public:
    // When nomeResposta is set, every object element takes that name in place of its class name;
    // GeraEnvelopeMonitoramento sets it for replies and leaves it empty for requests.
    ElementoXML(QXmlStreamWriter& xml, QString nomeResposta) : xml_(xml), resposta_(std::move(nomeResposta)) {}

    // One property: its text, or an empty element when writing it fails.
    template <class F>
    void campo(const char* nome, F valor) {
        // The value is computed inside the try and written after it. A getter that throws
        // therefore costs its own text alone, and the element still appears once, in its place.
        QString t;
        try {
            t = valor();
        } catch (...) {
            t.clear();
        }
        xml_.writeTextElement(QString::fromUtf8(nome), t);
    }
    void vazio(const char* nome) { xml_.writeEmptyElement(QString::fromUtf8(nome)); }
    template <class T, class F>
    void lista(const char* nome, const std::vector<std::unique_ptr<T>>& itens, F serializa, const char* classe) {
        // The list element is written even when there are no items; null entries are skipped
        // without leaving an empty one.
        xml_.writeStartElement(QString::fromUtf8(nome));
        for (const auto& item : itens) {
            if (!item) continue;
            objeto(classe, [&](ElementoXML& e) { serializa(e, *item); });
        }
        xml_.writeEndElement();
    }
    template <class F>
    void objeto(const char* classe, F corpo) {
        // Opens and closes the element around corpo, which gets this same writer, so nested lists
        // and objects land inside it.
        xml_.writeStartElement(resposta_.isEmpty() ? QString::fromUtf8(classe) : resposta_);
        corpo(*this);
        xml_.writeEndElement();
    }

private:
    QXmlStreamWriter& xml_;
    QString resposta_;
};

// These overloads turn the property types into the text of the copy, picked by what the getter
// returns. Smaller integers reach the int32 version by promotion. A pointer type without an
// overload of its own would convert to bool and print "True", so a new pointer type needs one
// here.
QString texto(const QString& v) { return v; }
QString texto(std::int32_t v) { return QString::number(v); }
QString texto(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }
QString texto(const soap::Decimal* v) {
    if (!v) return {};
    // Reduces a decimal to its shortest form: "+12.50" gives "12.5" and "3.000" gives "3". Zeros
    // are removed only behind a point, so "100" keeps both of its own.
    QString t = v->text();
    if (t.startsWith(u'+')) t.remove(0, 1);
    if (t.contains(u'.')) {
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
    }
    // Trimming can leave no digits or a signed zero: "-0.0" has become "-0" by now and is written
    // as "0".
    if (t.isEmpty() || t == u"-" || t == u"-0") t = QStringLiteral("0");
    return t;
}
QString texto(const soap::DateTime* v) {
    if (!v) return {};
    // "YYYY-MM-DDThh:nn:ss[.f][zone]" -> "YYYY-MM-DD hh:nn:ss"
    const QString t = v->text();
    // Ten characters of date, then eight of time from position 11, which skips the "T". Fraction
    // and zone are dropped.
    return t.left(10) + u' ' + t.mid(11, 8);
}

// The elements come out in the order of these calls, here and in the serializers below, so moving
// a line changes the document. Each getter sits in a lambda so that campo can catch its failure.
void serializaItem(ElementoXML& e, const sivira::Item& o) {
    e.campo("Sequencia", [&] { return texto(o.Sequencia()); });
    e.campo("Codigo", [&] { return texto(o.Codigo()); });
    e.campo("Descricao", [&] { return texto(o.Descricao()); });
    e.campo("Unidade", [&] { return texto(o.Unidade()); });
    e.campo("Quantidade", [&] { return texto(o.Quantidade()); });
    e.campo("ValorUnitario", [&] { return texto(o.ValorUnitario()); });
    e.campo("PesoUnitario", [&] { return texto(o.PesoUnitario()); });
    e.campo("PesoTotalBruto", [&] { return texto(o.PesoTotalBruto()); });
    e.campo("PesoTotalLiquido", [&] { return texto(o.PesoTotalLiquido()); });
    e.campo("PesoLiquidoUnitario", [&] { return texto(o.PesoLiquidoUnitario()); });
    e.campo("CubagemUnitaria", [&] { return texto(o.CubagemUnitaria()); });
    e.campo("Lote", [&] { return texto(o.Lote()); });
    e.campo("ValidoAte", [&] { return texto(o.ValidoAte()); });
    e.campo("FabricadoEm", [&] { return texto(o.FabricadoEm()); });
    e.campo("DiasValidade", [&] { return texto(o.DiasValidade()); });
}

// The items are written in the middle of the invoice's own fields, between the contact fields and
// DivisaoEmpresarial, not at its end.
void serializaNotaFiscal(ElementoXML& e, const sivira::NotaFiscal& o) {
    e.campo("Sequencia", [&] { return texto(o.Sequencia()); });
    e.campo("Numero", [&] { return texto(o.Numero()); });
    e.campo("Serie", [&] { return texto(o.Serie()); });
    e.campo("TipoOperacao", [&] { return texto(o.TipoOperacao()); });
    e.campo("Referencia", [&] { return texto(o.Referencia()); });
    e.campo("EstimativaInicio", [&] { return texto(o.EstimativaInicio()); });
    e.campo("EstimativaFim", [&] { return texto(o.EstimativaFim()); });
    e.campo("Peso", [&] { return texto(o.Peso()); });
    e.campo("PesoLiquido", [&] { return texto(o.PesoLiquido()); });
    e.campo("Cubagem", [&] { return texto(o.Cubagem()); });
    e.campo("Valor", [&] { return texto(o.Valor()); });
    e.campo("Observacoes", [&] { return texto(o.Observacoes()); });
    e.campo("CodigoVendedor", [&] { return texto(o.CodigoVendedor()); });
    e.campo("CodigoPromotor", [&] { return texto(o.CodigoPromotor()); });
    e.campo("CodigoSupervisor", [&] { return texto(o.CodigoSupervisor()); });
    e.campo("CodigoGerente", [&] { return texto(o.CodigoGerente()); });
    e.campo("IdVendedor", [&] { return texto(o.IdVendedor()); });
    e.campo("NomeVendedor", [&] { return texto(o.NomeVendedor()); });
    e.campo("FoneVendedor", [&] { return texto(o.FoneVendedor()); });
    e.campo("EmailVendedor", [&] { return texto(o.EmailVendedor()); });
    e.campo("NomeSupervisor", [&] { return texto(o.NomeSupervisor()); });
    e.campo("FoneSupervisor", [&] { return texto(o.FoneSupervisor()); });
    e.campo("EmailSupervisor", [&] { return texto(o.EmailSupervisor()); });
    e.campo("IdPromotor", [&] { return texto(o.IdPromotor()); });
    e.campo("NomePromotor", [&] { return texto(o.NomePromotor()); });
    e.campo("FonePromotor", [&] { return texto(o.FonePromotor()); });
    e.campo("EmailPromotor", [&] { return texto(o.EmailPromotor()); });
    e.campo("IdGerente", [&] { return texto(o.IdGerente()); });
    e.campo("NomeGerente", [&] { return texto(o.NomeGerente()); });
    e.campo("FoneGerente", [&] { return texto(o.FoneGerente()); });
    e.campo("EmailGerente", [&] { return texto(o.EmailGerente()); });
    e.lista(
        "Itens", o.Itens(), [](ElementoXML& f, const sivira::Item& x) { serializaItem(f, x); }, "Item");
    e.campo("DivisaoEmpresarial", [&] { return texto(o.DivisaoEmpresarial()); });
    e.campo("NumeroOrdem", [&] { return texto(o.NumeroOrdem()); });
    e.campo("QtdCaixas", [&] { return texto(o.QtdCaixas()); });
    e.campo("OrdemEspecial", [&] { return texto(o.OrdemEspecial()); });
    e.campo("NumeroPedido", [&] { return texto(o.NumeroPedido()); });
}

// Nests the invoices, which in turn nest their items; a new level would follow the same pattern of
// a lista call with a serializer for the element type.
void serializaEntrega(ElementoXML& e, const sivira::Entrega& o) {
    e.campo("Sequencia", [&] { return texto(o.Sequencia()); });
    e.campo("Codigo", [&] { return texto(o.Codigo()); });
    e.campo("Referencia", [&] { return texto(o.Referencia()); });
    e.campo("Latitude", [&] { return texto(o.Latitude()); });
    e.campo("Longitude", [&] { return texto(o.Longitude()); });
    e.campo("EstimativaInicio", [&] { return texto(o.EstimativaInicio()); });
    e.campo("EstimativaFim", [&] { return texto(o.EstimativaFim()); });
    e.campo("Peso", [&] { return texto(o.Peso()); });
    e.campo("Cubagem", [&] { return texto(o.Cubagem()); });
    e.campo("Valor", [&] { return texto(o.Valor()); });
    e.campo("Endereco", [&] { return texto(o.Endereco()); });
    e.campo("Bairro", [&] { return texto(o.Bairro()); });
    e.campo("Cidade", [&] { return texto(o.Cidade()); });
    e.campo("TipoCliente", [&] { return texto(o.TipoCliente()); });
    e.lista(
        "NotasFiscais", o.NotasFiscais(),
        [](ElementoXML& f, const sivira::NotaFiscal& x) { serializaNotaFiscal(f, x); }, "NotaFiscal");
    e.campo("QtdCaixas", [&] { return texto(o.QtdCaixas()); });
    e.campo("TempoEntrega", [&] { return texto(o.TempoEntrega()); });
    e.campo("IniRecebManha", [&] { return texto(o.IniRecebManha()); });
    e.campo("FimRecebManha", [&] { return texto(o.FimRecebManha()); });
    e.campo("IniRecebTarde", [&] { return texto(o.IniRecebTarde()); });
    e.campo("FimRecebTarde", [&] { return texto(o.FimRecebTarde()); });
}

// The root of the copy: a trip holds deliveries, these hold invoices and those hold items.
// Properties that MontaViagemRomaneio does not set are written too, as whatever the object holds
// by default.
void serializaViagem(ElementoXML& e, const sivira::Viagem& o) {
    e.campo("Identificador", [&] { return texto(o.Identificador()); });
    e.campo("EstimativaInicio", [&] { return texto(o.EstimativaInicio()); });
    e.campo("EstimativaFim", [&] { return texto(o.EstimativaFim()); });
    e.campo("IdCliente", [&] { return texto(o.IdCliente()); });
    e.campo("IdEmbarcador", [&] { return texto(o.IdEmbarcador()); });
    e.campo("IdUnidade", [&] { return texto(o.IdUnidade()); });
    e.campo("CNPJUnidade", [&] { return texto(o.CNPJUnidade()); });
    e.campo("IdCooperativa", [&] { return texto(o.IdCooperativa()); });
    e.campo("IdTransportadora", [&] { return texto(o.IdTransportadora()); });
    e.campo("CodigoOrigem", [&] { return texto(o.CodigoOrigem()); });
    e.campo("Origem", [&] { return texto(o.Origem()); });
    e.campo("CodigoDestino", [&] { return texto(o.CodigoDestino()); });
    e.campo("Destino", [&] { return texto(o.Destino()); });
    e.campo("TemperaturaMinima", [&] { return texto(o.TemperaturaMinima()); });
    e.campo("TemperaturaMaxima", [&] { return texto(o.TemperaturaMaxima()); });
    e.campo("Produto", [&] { return texto(o.Produto()); });
    e.campo("Observacoes", [&] { return texto(o.Observacoes()); });
    e.campo("Motorista", [&] { return texto(o.Motorista()); });
    e.campo("Placa", [&] { return texto(o.Placa()); });
    e.campo("FoneMotorista", [&] { return texto(o.FoneMotorista()); });
    e.campo("Tipo", [&] { return texto(o.Tipo()); });
    e.campo("Peso", [&] { return texto(o.Peso()); });
    e.campo("Valor", [&] { return texto(o.Valor()); });
    e.campo("Cubagem", [&] { return texto(o.Cubagem()); });
    e.campo("ViagemPrioritaria", [&] { return texto(o.ViagemPrioritaria()); });
    e.lista(
        "Entregas", o.Entregas(), [](ElementoXML& f, const sivira::Entrega& x) { serializaEntrega(f, x); }, "Entrega");
    e.campo("NumeroOrdemCarregamento", [&] { return texto(o.NumeroOrdemCarregamento()); });
    e.campo("QtdCaixas", [&] { return texto(o.QtdCaixas()); });
    e.campo("PossuiOrdemEspecial", [&] { return texto(o.PossuiOrdemEspecial()); });
    e.campo("InicioCarregamento", [&] { return texto(o.InicioCarregamento()); });
    e.campo("FimCarregamento", [&] { return texto(o.FimCarregamento()); });
    e.campo("InicioPreFrio", [&] { return texto(o.InicioPreFrio()); });
}

void serializaRetorno2(ElementoXML& e, const sivira::Retorno2& o) {
    e.campo("Id", [&] { return texto(o.Id()); });
    e.campo("Mensagem", [&] { return texto(o.Mensagem()); });
    e.campo("Identificador", [&] { return texto(o.Identificador()); });
}
// Keeps what the service answered, so that a refused reply is stored as received.
class TransporteGravado : public soap::Transport {
public:
    // Keeps a reference, so the wrapped transport must outlive this object.
    explicit TransporteGravado(soap::Transport& transporte) : transporte_(transporte) {}
    QByteArray send(const soap::Request& request) override {
        // The bytes are stored before the client interprets them, so a reply it cannot parse is
        // still available. If send throws, recebida stays false and tells a missing reply from an
        // empty one.
        resposta = transporte_.send(request);
        recebida = true;
        return resposta;
    }
    QByteArray resposta;
    bool recebida = false;

private:
    soap::Transport& transporte_;
};

// A port that owns the connection beneath it. RetornaPortaMonitoramento hands out one pointer, and
// the HTTP client and transport live as long as that does. When the caller brings a transport,
// both owning members are null and just the reference is used.
class PortaMonitoramento : public sivira::SiviraFullWebServiceSoapClient {
public:
    PortaMonitoramento(std::unique_ptr<net::HttpClient> http, std::unique_ptr<soap::Transport> transporte,
                       soap::Transport& usado)
        : SiviraFullWebServiceSoapClient(sivira::U_SiviraFullScope(), usado),
          http_(std::move(http)),
          transporte_(std::move(transporte)) {}

private:
    // Declared before transporte_, so it is destroyed after it; the transport was built on this
    // client.
    std::unique_ptr<net::HttpClient> http_;
    std::unique_ptr<soap::Transport> transporte_;
};

// The reason of a failed call, as the user reads it.
std::string motivo(const std::exception& e) {
    // A SOAP fault carries the service's own explanation, which is preferred to the exception's
    // general text.
    if (const auto* fault = dynamic_cast<const soap::Fault*>(&e)) return s(fault->faultString());
    return e.what();
}

const char* const prefixoFalha = "Falha no envio do XML. Erro: ";

// Rounds to a whole number first, so load 1234 reads "1234" and not "1234.000000".
std::string identificador(double romaneio) { return std::to_string(static_cast<long long>(std::llround(romaneio))); }

}  // namespace

// Reads the time limit in milliseconds. An empty, zero, negative, non-numeric or too large setting
// falls back to 30000, the last two through the exception that stoi throws. stoi stops at the
// first other character, so "500ms" counts as 500.
int TempoLimiteMonitoramento() {
    const std::string valor = db::trimmed(settings::setting("monitoramento/timeout_ms"));
    try {
        const int ms = valor.empty() ? 0 : std::stoi(valor);
        return ms > 0 ? ms : 30000;
    } catch (...) {
        return 30000;
    }
}

std::unique_ptr<sivira::SiviraFullWebServiceSoap> RetornaPortaMonitoramento(bool UseWSDL, const std::string& Addr,
                                                                            soap::Transport* transport) {
    integracoes::RegistrarContratosIntegracao();
    std::string endereco = db::trimmed(Addr);
    // Without an address the service's namespace serves as one, and UseWSDL adds the query for its
    // description. UseWSDL has no effect on an address that was given.
    if (endereco.empty()) {
        endereco = s(integracoes::namespaceMonitoramento());
        if (UseWSDL) endereco += "?WSDL";
    }
    // A transport from the caller replaces the HTTP one, so the address is not used. It stays the
    // caller's and must outlive the port.
    if (transport) return std::make_unique<PortaMonitoramento>(nullptr, nullptr, *transport);
    auto http = std::make_unique<net::HttpClient>();
    auto transporte = std::make_unique<soap::HttpTransport>(*http, QUrl(q(endereco)), TempoLimiteMonitoramento());
    // Taken before the pointer is moved away in the next statement; the object itself stays where
    // it is on the heap, so the reference remains good.
    soap::Transport& usado = *transporte;
    return std::make_unique<PortaMonitoramento>(std::move(http), std::move(transporte), usado);
}

// Fills the trip in four levels: header, deliveries, invoices and items, each level queried with
// keys from the one above. Inner objects are completed first and moved into their parent's list,
// which passes ownership upwards. Weights are summed per delivery and values per delivery and per
// trip on the way. Errors are thrown to the caller.
void MontaViagemRomaneio(sivira::Viagem& Viagem, double Romaneio) {
    db::Query cabecalho;
    prepara(cabecalho, SQLViagemRomaneio);
    cabecalho.paramByName("sequencial_romaneio").setAsFloat(Romaneio);
    cabecalho.open();
    // No header means the load does not exist or one of the required joins found nothing.
    if (cabecalho.isEmpty()) throw std::runtime_error(MensagemRomaneioNaoEncontrado);

    Viagem.SetIdentificador(q(identificador(Romaneio)));
    Viagem.SetCNPJUnidade(texto(cabecalho.fieldByName("cgc")));
    Viagem.SetIdTransportadora(
        static_cast<std::int32_t>(cabecalho.fieldByName("sequencial_transportadora").asInteger()));
    Viagem.SetCodigoOrigem(texto(cabecalho.fieldByName("codigo_municipio_ibge")));
    // Fields with no source in these queries get a single blank or zero, here and in the invoices
    // and items below.
    Viagem.SetOrigem(QStringLiteral(" "));
    Viagem.SetCodigoDestino(texto(cabecalho.fieldByName("sequencial_regiao_venda")));
    Viagem.SetDestino(texto(cabecalho.fieldByName("nome_regiao")));
    Viagem.SetTemperaturaMinima(static_cast<std::int32_t>(cabecalho.fieldByName("temperatura_minima").asInteger()));
    Viagem.SetTemperaturaMaxima(static_cast<std::int32_t>(cabecalho.fieldByName("temperatura_maxima").asInteger()));
    Viagem.SetProduto(QStringLiteral(" "));
    Viagem.SetObservacoes(QStringLiteral(" "));
    Viagem.SetMotorista(texto(cabecalho.fieldByName("nome_motorista")));
    Viagem.SetPlaca(texto(cabecalho.fieldByName("placa_veiculo")));
    Viagem.SetFoneMotorista(texto(cabecalho.fieldByName("fone_motorista")));
    Viagem.SetTipo(texto(cabecalho.fieldByName("tipo_monitoramento")));
    // The trip's weight comes from the weighing, or is 0 without one; it is not the sum of the
    // delivery weights computed below.
    Viagem.SetPeso(decimal(cabecalho.fieldByName("peso_bruto")));
    Viagem.SetCubagem(decimal(0.0));
    Viagem.SetIdCliente(0);
    Viagem.SetIdEmbarcador(0);
    Viagem.SetIdUnidade(0);
    Viagem.SetIdCooperativa(0);
    Viagem.SetViagemPrioritaria(0);

    db::Query entregas;
    prepara(entregas, SQLEntregasRomaneio);
    entregas.paramByName("sequencial_romaneio").setAsFloat(Romaneio);
    entregas.open();

    // Read once, so that the remaining shelf life of every item is counted from the same moment.
    const db::DateTime agora = RetornaDataServidor();
    double valorViagem = 0;
    // Earliest and latest estimate among the deliveries. They stay empty until a delivery with a
    // date is met, which is why no date had to be chosen as a starting value.
    std::optional<db::DateTime> inicioViagem, fimViagem;
    sivira::ArrayOfEntrega listaEntregas;
    for (entregas.first(); !entregas.eof(); entregas.next()) {
        auto entrega = std::make_unique<sivira::Entrega>();
        entrega->SetSequencia(static_cast<std::int16_t>(entregas.fieldByName("sequencia").asInteger()));
        entrega->SetCodigo(texto(entregas.fieldByName("codigo")));
        entrega->SetReferencia(texto(entregas.fieldByName("referencia")));
        entrega->SetEndereco(texto(entregas.fieldByName("endereco")));
        entrega->SetBairro(texto(entregas.fieldByName("bairro")));
        entrega->SetCidade(texto(entregas.fieldByName("cidade")));
        entrega->SetLatitude(decimal(entregas.fieldByName("latitude")));
        entrega->SetLongitude(decimal(entregas.fieldByName("longitude")));
        const db::Field& estimativa = entregas.fieldByName("estimativa");
        // There is one estimate per place, so it is both start and end of the window; the invoices
        // of the place repeat it.
        entrega->SetEstimativaInicio(dataHora(estimativa));
        entrega->SetEstimativaFim(dataHora(estimativa));
        if (!estimativa.isNull()) {
            const db::DateTime e = estimativa.asDateTime();
            if (!inicioViagem || e.days < inicioViagem->days) inicioViagem = e;
            if (!fimViagem || e.days > fimViagem->days) fimViagem = e;
        }
        entrega->SetCubagem(decimal(0.0));

        db::Query notas;
        prepara(notas, SQLNotasEntrega);
        notas.paramByName("sequencial_romaneio").setAsFloat(Romaneio);
        // Passes the place's key back as text, exactly as the first query produced it.
        notas.paramByName("chave_local").setAsString(entregas.fieldByName("chave_local").asString());
        notas.open();
        double pesoEntrega = 0, valorEntrega = 0;
        sivira::ArrayOfNotaFiscal listaNotas;
        for (notas.first(); !notas.eof(); notas.next()) {
            auto nota = std::make_unique<sivira::NotaFiscal>();
            // The loading order of the invoice's order, not a running number: two invoices of one
            // order share it.
            nota->SetSequencia(static_cast<std::int16_t>(notas.fieldByName("sequencia").asInteger()));
            nota->SetNumero(texto(notas.fieldByName("nota_saida")));
            nota->SetSerie(static_cast<std::int32_t>(notas.fieldByName("serie").asInteger()));
            nota->SetTipoOperacao(QStringLiteral("E"));
            nota->SetReferencia(texto(notas.fieldByName("razao_social")));
            nota->SetEstimativaInicio(dataHora(estimativa));
            nota->SetEstimativaFim(dataHora(estimativa));
            nota->SetPeso(decimal(notas.fieldByName("peso_bruto")));
            nota->SetPesoLiquido(decimal(notas.fieldByName("peso_liquido")));
            nota->SetCubagem(decimal(0.0));
            nota->SetValor(decimal(notas.fieldByName("valor_total")));
            nota->SetObservacoes(texto(notas.fieldByName("observacoes")));
            nota->SetCodigoVendedor(texto(notas.fieldByName("codigo_representante")));
            nota->SetNomeVendedor(texto(notas.fieldByName("nome_vendedor")));
            nota->SetFoneVendedor(texto(notas.fieldByName("fone_vendedor")));
            nota->SetEmailVendedor(texto(notas.fieldByName("email_vendedor")));
            const QString branco = QStringLiteral(" ");
            nota->SetCodigoPromotor(branco);
            nota->SetCodigoSupervisor(branco);
            nota->SetCodigoGerente(branco);
            nota->SetNomeSupervisor(branco);
            nota->SetFoneSupervisor(branco);
            nota->SetEmailSupervisor(branco);
            nota->SetNomePromotor(branco);
            nota->SetFonePromotor(branco);
            nota->SetEmailPromotor(branco);
            nota->SetNomeGerente(branco);
            nota->SetFoneGerente(branco);
            nota->SetEmailGerente(branco);
            nota->SetDivisaoEmpresarial(1);
            // Nulls add 0, in line with the 0 that decimal() sends for the same column.
            pesoEntrega += notas.fieldByName("peso_bruto").isNull() ? 0 : notas.fieldByName("peso_bruto").asFloat();
            const double valorNota =
                notas.fieldByName("valor_total").isNull() ? 0 : notas.fieldByName("valor_total").asFloat();
            // Each invoice value enters both sums, so the trip's total is built from the unrounded
            // values and not from the rounded delivery totals.
            valorEntrega += valorNota;
            valorViagem += valorNota;

            db::Query itens;
            prepara(itens, SQLItensNota);
            itens.paramByName("sequencial_romaneio").setAsFloat(Romaneio);
            itens.paramByName("sequencial_nota_saida").setAsFloat(notas.fieldByName("sequencial_nota_saida").asFloat());
            // The production data hang on the order while the item rows hang on the invoice, so
            // the query needs both numbers.
            itens.paramByName("sequencial_pedido").setAsFloat(notas.fieldByName("sequencial_pedido").asFloat());
            itens.open();
            sivira::ArrayOfItem listaItens;
            // Numbers the items from 1 within each invoice.
            int linha = 0;
            for (itens.first(); !itens.eof(); itens.next()) {
                ++linha;
                auto item = std::make_unique<sivira::Item>();
                item->SetSequencia(static_cast<std::uint8_t>(linha));  // the service keeps it in a byte
                item->SetCodigo(texto(itens.fieldByName("codigo_produto")));
                item->SetDescricao(texto(itens.fieldByName("descricao")));
                item->SetUnidade(texto(itens.fieldByName("unidade")));
                item->SetQuantidade(decimal(itens.fieldByName("quantidade")));
                item->SetValorUnitario(decimal(itens.fieldByName("valor_unitario")));
                item->SetPesoUnitario(decimal(itens.fieldByName("peso")));
                item->SetPesoTotalLiquido(decimal(itens.fieldByName("peso")));
                const double pesoLotes =
                    itens.fieldByName("peso_lotes").isNull() ? 0 : itens.fieldByName("peso_lotes").asFloat();
                const double tara = itens.fieldByName("tara").isNull() ? 0 : itens.fieldByName("tara").asFloat();
                const double expedido = itens.fieldByName("peso_bruto_expedido").isNull()
                                            ? 0
                                            : itens.fieldByName("peso_bruto_expedido").asFloat();
                // Lots with weight decide: 480 of lots and 12.5 of tare are sent as 492.5. With no
                // lots, or lots that sum to 0, the shipped gross weight from the order items is
                // used. For a net 100 with 20 packages of 1.0 each that is 120.
                item->SetPesoTotalBruto(decimal(pesoLotes != 0 ? pesoLotes + tara : expedido));
                item->SetPesoLiquidoUnitario(decimal(0.0));
                item->SetCubagemUnitaria(decimal(0.0));
                item->SetLote(QStringLiteral(" "));
                item->SetFabricadoEm(dataHora(itens.fieldByName("data_producao")));
                item->SetValidoAte(dataHora(itens.fieldByName("data_validade")));
                const db::Field& validade = itens.fieldByName("data_validade");
                // Whole days from now to the expiry, cut towards zero: an expiry at midnight seen
                // from 18:00 may be 44.25 days away and gives 44, and one that passed 2.5 days ago
                // gives -2. No expiry date gives 0, the same as an expiry less than a day away.
                item->SetDiasValidade(
                    validade.isNull() ? 0
                                      : static_cast<std::int32_t>(std::trunc(validade.asDateTime().days - agora.days)));
                listaItens.push_back(std::move(item));
            }
            nota->SetItens(std::move(listaItens));
            listaNotas.push_back(std::move(nota));
        }
        entrega->SetNotasFiscais(std::move(listaNotas));
        // The sum is rounded once, at the end: 100.04 and 200.03 make 300.07 and go out as
        // "300.1", while rounding each invoice first would give 300.0. The invoices themselves
        // keep all their decimals.
        entrega->SetPeso(decimalUmaCasa(pesoEntrega));
        entrega->SetValor(decimalUmaCasa(valorEntrega));
        listaEntregas.push_back(std::move(entrega));
    }
    Viagem.SetEntregas(std::move(listaEntregas));
    Viagem.SetValor(decimalUmaCasa(valorViagem));
    // If no delivery has a date, the trip's own estimates are not set.
    if (inicioViagem) Viagem.SetEstimativaInicio(dataHora(*inicioViagem));
    if (fimViagem) Viagem.SetEstimativaFim(dataHora(*fimViagem));
}

// Writes a readable copy of a message; the call itself is serialized by the port, not by this
// text. The callers here pass an empty Senha, so a request copy carries an empty element for it.
// Keep that: the copy is stored on the load's row and exported to files.
void GeraEnvelopeMonitoramento(const soap::Remotable& Objeto, const std::string& Login, const std::string& Senha,
                               const std::string& Arquivo, TServico Servico, bool Resposta,
                               const std::string& Namespace, std::string& XML) {
    // Every service other than ImportarViagem is named CancelarViagem.
    const QString operacao =
        Servico == TServico::ImportarViagem ? QStringLiteral("ImportarViagem") : QStringLiteral("CancelarViagem");
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("soap:Envelope"));
    xml.writeAttribute(QStringLiteral("xmlns:soap"), QStringLiteral("schemas.xmlsoap.org/soap/envelope/"));
    xml.writeAttribute(QStringLiteral("xmlns:xsd"), QStringLiteral("www.w3.org/2001/XMLSchema"));
    xml.writeAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("www.w3.org/2001/XMLSchema-instance"));
    xml.writeStartElement(QStringLiteral("Body"));
    xml.writeStartElement(Resposta ? operacao + QStringLiteral("Response") : operacao);
    xml.writeAttribute(QStringLiteral("xmlns"), q(Namespace));
    // In a reply the object element repeats the name of the operation's response element; in a
    // request it is named after its class.
    ElementoXML e(xml, Resposta ? operacao + QStringLiteral("Response") : QString());
    if (!Resposta) {
        xml.writeTextElement(QStringLiteral("Login"), q(Login));
        xml.writeTextElement(QStringLiteral("Senha"), q(Senha));
    }
    // The run-time type picks the serializer. An object of another type gives an envelope with an
    // empty operation and no error.
    if (const auto* viagem = dynamic_cast<const sivira::Viagem*>(&Objeto))
        e.objeto("Viagem", [&](ElementoXML& f) { serializaViagem(f, *viagem); });
    else if (const auto* retorno = dynamic_cast<const sivira::Retorno2*>(&Objeto))
        e.objeto("Retorno", [&](ElementoXML& f) { serializaRetorno2(f, *retorno); });
    // Closes the operation, the body and the envelope, in that order.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // The declaration names the encoding the document is written in.
    QString documento = QString::fromUtf8(bytes);
    // Matches the declaration letter for letter. If the writer has already named an encoding,
    // nothing matches and the text stays as it is.
    documento.replace(QStringLiteral("<?xml version=\"1.0\"?>"),
                      QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    XML = s(documento);
    // An existing folder gets a fixed file name, and a path in an existing folder is used as
    // given. With any other path no file is written and no error raised, while the caller still
    // receives the text in XML.
    if (!Arquivo.empty()) {
        const QFileInfo info(q(Arquivo));
        QString destino;
        if (info.isDir()) destino = QDir(info.filePath()).filePath(QStringLiteral("XMLEnvioViagem.xml"));
        else if (info.dir().exists()) destino = info.filePath();
        if (!destino.isEmpty()) SalvaArquivoTexto(s(destino), XML);
    }
}

// Stores the exchange and the load's state in one statement. A code of 0 or less puts the load
// back to 'P' and wipes date, user and protocol; a positive one sets 'A' and keeps the code as
// protocol number.
void GravaEnvioMonitoramento(const std::string& XMLEnvio, const std::string& XMLRetorno, int Codigo, double Romaneio) {
    db::Query query;
    if (Codigo <= 0) {
        prepara(query,
                "UPDATE ORVEX_VEN.ROMANEIO SET XML_ENVIO_MONITORAMENTO = :xml_envio,\n"
                "       XML_RETORNO_MONITORAMENTO = :xml_retorno, STATUS_MONITORAMENTO = 'P',\n"
                "       DATA_ENVIO_MONITORAMENTO = NULL, USUARIO_ENVIO_MONITORAMENTO = NULL,\n"
                "       PROTOCOLO_ENVIO_MONI = NULL\n"
                " WHERE SEQUENCIAL_ROMANEIO = :romaneio");
    } else {
        prepara(query,
                "UPDATE ORVEX_VEN.ROMANEIO SET XML_ENVIO_MONITORAMENTO = :xml_envio,\n"
                "       XML_RETORNO_MONITORAMENTO = :xml_retorno, STATUS_MONITORAMENTO = 'A',\n"
                "       DATA_ENVIO_MONITORAMENTO = :data, USUARIO_ENVIO_MONITORAMENTO = :usuario,\n"
                "       PROTOCOLO_ENVIO_MONI = :protocolo\n"
                " WHERE SEQUENCIAL_ROMANEIO = :romaneio");
        // These three parameters exist only in the second statement, so they are bound inside this
        // branch.
        query.paramByName("data").setAsDateTime(RetornaDataServidor());
        query.paramByName("usuario").setAsString(RetornaUsuario());
        query.paramByName("protocolo").setAsInteger(Codigo);
    }
    query.paramByName("xml_envio").setAsMemo(XMLEnvio);
    query.paramByName("xml_retorno").setAsMemo(XMLRetorno);
    query.paramByName("romaneio").setAsFloat(Romaneio);
    query.execSQL();
}

void GravaCancelamentoMonitoramento(int Codigo, double Romaneio) {
    // A cancellation that the service did not confirm leaves the load's row untouched.
    if (Codigo <= 0) return;
    db::Query query;
    prepara(query,
            "UPDATE ORVEX_VEN.ROMANEIO SET STATUS_MONITORAMENTO = 'C', DATA_CANCELAMENTO_MONI = :data,\n"
            "       USUARIO_CANCELAMENTO_MONI = :usuario\n"
            " WHERE SEQUENCIAL_ROMANEIO = :romaneio");
    query.paramByName("data").setAsDateTime(RetornaDataServidor());
    query.paramByName("usuario").setAsString(RetornaUsuario());
    query.paramByName("romaneio").setAsFloat(Romaneio);
    query.execSQL();
}

// Sends a load and reports through its output parameters; failures derived from std::exception do
// not leave it but become Codigo = -1 and a text in Mensagem. Codigo = -1 with an empty Mensagem
// means that the company does not use this integration. The copies are returned even after a
// failure, as far as they came about. With Grava the outcome is also stored on the load.
void EnviaViagemMonitoramento(std::string& XMLEnvio, std::string& XMLRetorno, int& Codigo, double Empresa,
                              double Romaneio, bool Grava, std::string& Mensagem) {
    XMLEnvio.clear();
    XMLRetorno.clear();
    Mensagem.clear();
    Codigo = -1;
    try {
        const Parametros p = leParametros(Empresa);
        // Off, or set to another layout: the function ends with all texts empty, which is not
        // treated as a failure.
        if (!p.ligado || p.layout != "R") return;
        Mensagem = faltaParametro(p);
        if (!Mensagem.empty()) return;
        auto http = std::make_unique<net::HttpClient>();
        soap::HttpTransport transporte(*http, QUrl(q(p.url)), TempoLimiteMonitoramento());
        // Declared outside the inner try so that its catch can still read the recorded reply. The
        // three objects also have to outlive the port, which refers to them.
        TransporteGravado gravado(transporte);
        try {
            auto porta = RetornaPortaMonitoramento(false, p.url, &gravado);
            sivira::Viagem viagem;
            MontaViagemRomaneio(viagem, Romaneio);
            // The request copy is made before the call, so it is there to be stored when the
            // service cannot be reached.
            GeraEnvelopeMonitoramento(viagem, p.usuario, "", "", TServico::ImportarViagem, false,
                                      s(integracoes::namespaceMonitoramento()), XMLEnvio);
            // The real password goes in here, straight from the settings.
            auto retorno = porta->ImportarViagem(q(p.usuario), q(p.senha), &viagem);
            // An answer without a result object is turned into an ordinary failure, handled by the
            // catch below.
            if (!retorno) throw std::runtime_error("O serviço não devolveu o retorno da viagem.");
            GeraEnvelopeMonitoramento(*retorno, p.usuario, "", "", TServico::ImportarViagem, true,
                                      s(integracoes::namespaceMonitoramento()), XMLRetorno);
            Codigo = retorno->Id();
            Mensagem = std::to_string(retorno->Id()) + " - " + s(retorno->Mensagem());
            if (Grava) GravaEnvioMonitoramento(XMLEnvio, XMLRetorno, Codigo, Romaneio);
        } catch (const std::exception& e) {
            // The raw reply is used only when no formatted copy exists. A fault or an unreadable
            // answer is thus kept as it arrived, and after a failed connection the text stays
            // empty.
            if (gravado.recebida && XMLRetorno.empty()) XMLRetorno = gravado.resposta.toStdString();
            Codigo = -1;
            Mensagem = prefixoFalha + motivo(e);
            // A failed exchange keeps what went and came back; the load's state stays as it was.
            if (Grava) {
                // A failure while saving is dropped so that Mensagem goes on naming the first
                // error.
                try {
                    GravaXMLMonitoramento(XMLEnvio, false, Romaneio);
                    GravaXMLMonitoramento(XMLRetorno, true, Romaneio);
                } catch (...) {}
            }
        }
    } catch (const std::exception& e) {
        Codigo = -1;
        Mensagem = prefixoFalha + motivo(e);
    }
}

// The counterpart of EnviaViagemMonitoramento, with the same rules for Codigo and Mensagem. No
// request copy is returned, and a failed exchange is not stored even with Grava; the caller gets
// the reply in XMLRetorno.
void CancelaViagemMonitoramento(int IdViagem, const std::string& Identificador, const std::string& Cnpj, double Empresa,
                                std::string& XMLRetorno, int& Codigo, bool Grava, std::string& Mensagem) {
    XMLRetorno.clear();
    Mensagem.clear();
    Codigo = -1;
    try {
        const Parametros p = leParametros(Empresa);
        if (!p.ligado || p.layout != "R") return;
        Mensagem = faltaParametro(p);
        if (!Mensagem.empty()) return;
        auto http = std::make_unique<net::HttpClient>();
        soap::HttpTransport transporte(*http, QUrl(q(p.url)), TempoLimiteMonitoramento());
        TransporteGravado gravado(transporte);
        try {
            auto porta = RetornaPortaMonitoramento(false, p.url, &gravado);
            auto retorno = porta->CancelarViagem(q(p.usuario), q(p.senha), IdViagem, q(Identificador), q(Cnpj),
                                                 q(p.codigoCancelamento));
            if (!retorno) throw std::runtime_error("O serviço não devolveu o retorno do cancelamento.");
            GeraEnvelopeMonitoramento(*retorno, p.usuario, "", "", TServico::CancelarViagem, true,
                                      s(integracoes::namespaceMonitoramento()), XMLRetorno);
            Codigo = retorno->Id();
            Mensagem = std::to_string(retorno->Id()) + " - " + s(retorno->Mensagem());
            // The identifier is read back as the load number here, so with Grava it has to be
            // numeric. stod throws otherwise, and the cancellation is then reported as failed.
            if (Grava) GravaCancelamentoMonitoramento(Codigo, std::stod(Identificador));
        } catch (const std::exception& e) {
            // As in sending: a reply that could not be turned into a copy is handed over as it was
            // received.
            if (gravado.recebida && XMLRetorno.empty()) XMLRetorno = gravado.resposta.toStdString();
            Codigo = -1;
            Mensagem = prefixoFalha + motivo(e);
        }
    } catch (const std::exception& e) {
        Codigo = -1;
        Mensagem = prefixoFalha + motivo(e);
    }
}

// Builds the request copy without contacting the service. It does not look at ligado or the
// layout, so it also works where sending is turned off. The unnamed parameter is ignored, and
// errors go to the caller; ExportaEnvio logs them.
void GeraXMLViagemMonitoramento(std::string& XML, const std::string& Arquivo, const std::string&, double Empresa,
                                double Romaneio) {
    XML.clear();
    const Parametros p = leParametros(Empresa);
    sivira::Viagem viagem;
    MontaViagemRomaneio(viagem, Romaneio);
    GeraEnvelopeMonitoramento(viagem, p.usuario, "", Arquivo, TServico::ImportarViagem, false,
                              s(integracoes::namespaceMonitoramento()), XML);
}

// Reads one of the two stored texts: Retorno true picks the reply, false the request. XML stays
// empty when the load is not found.
void RetornaXMLMonitoramento(bool Retorno, std::string& XML, double Romaneio) {
    XML.clear();
    db::Query query;
    prepara(query, Retorno ? "SELECT XML_RETORNO_MONITORAMENTO XML FROM ORVEX_VEN.ROMANEIO "
                             "WHERE SEQUENCIAL_ROMANEIO = :romaneio"
                           : "SELECT XML_ENVIO_MONITORAMENTO XML FROM ORVEX_VEN.ROMANEIO "
                             "WHERE SEQUENCIAL_ROMANEIO = :romaneio");
    query.paramByName("romaneio").setAsFloat(Romaneio);
    query.open();
    if (!query.isEmpty()) XML = query.fieldByName("XML").asString();
}

// Replaces one stored text and leaves status, date, user and protocol as they are.
// GravaEnvioMonitoramento is the one that changes them.
void GravaXMLMonitoramento(const std::string& XML, bool Retorno, double Romaneio) {
    db::Query query;
    prepara(query, Retorno ? "UPDATE ORVEX_VEN.ROMANEIO SET XML_RETORNO_MONITORAMENTO = :xml "
                             "WHERE SEQUENCIAL_ROMANEIO = :romaneio"
                           : "UPDATE ORVEX_VEN.ROMANEIO SET XML_ENVIO_MONITORAMENTO = :xml "
                             "WHERE SEQUENCIAL_ROMANEIO = :romaneio");
    query.paramByName("xml").setAsMemo(XML);
    query.paramByName("romaneio").setAsFloat(Romaneio);
    query.execSQL();
}

// Replaces the file's content and reports trouble by throwing. A line end is appended, so the file
// is two bytes longer than the stored text.
void SalvaArquivoTexto(const std::string& Arquivo, const std::string& Texto) {
    QFile file(q(Arquivo));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("Não foi possível gravar o arquivo " + Arquivo + ": " + s(file.errorString()));
    const QByteArray bytes = QByteArray::fromStdString(Texto) + "\r\n";
    // A short write, as on a full disk, counts as a failure too.
    if (file.write(bytes) != bytes.size())
        throw std::runtime_error("Não foi possível gravar o arquivo " + Arquivo + ": " + s(file.errorString()));
}

void EscreveLogMonitoramento(forms::RichEdit* RichEdit, const std::string& Linha, unsigned Cor) {
    // A null log is accepted, so the functions of the tab can run without a screen.
    if (!RichEdit) return;
    // Any colour other than 0 is also written in bold.
    RichEdit->addLine(Linha, Cor, Cor != 0);
    if (RichEdit->canFocus()) RichEdit->setFocus();
    // Lets the window repaint between the steps of a long operation. Other pending events run here
    // as well, so the screen's state may have changed when this returns.
    forms::application().processMessages();
}

// ---------------------------------------------------------------- the tab

namespace monitoramento {

// The load's own conditions are tested first, which avoids reading the settings when they already
// hide the tab.
bool AbaVisivel(double Empresa, bool transbordoCarga, bool possuiPedidoSemFaturar) {
    if (transbordoCarga || possuiPedidoSemFaturar) return false;
    return leParametros(Empresa).ligado;
}

// Derives the buttons from the load's status letter. "P" can be sent or marked as sent, and "C"
// leaves just the two exports. Every other value, "A" and "M" as well as an unknown or empty one,
// counts as sent and can be cancelled. The request can be exported in all cases.
Botoes BotoesPorStatus(const std::string& status) {
    Botoes b;
    b.exportarEnvio = true;
    if (status == "P") {
        b.enviar = b.marcarEnviado = true;
        b.cancelar = b.exportarRetorno = false;
        b.corStatus = corAzulMarinho;
    } else if (status == "C") {
        b.enviar = b.marcarEnviado = b.cancelar = false;
        b.exportarRetorno = true;
        b.corStatus = corVermelha;
    } else {
        b.enviar = b.marcarEnviado = false;
        b.cancelar = b.exportarRetorno = true;
        b.corStatus = corVerde;
        // Only a number that was entered by hand may be corrected by hand.
        b.protocoloEditavel = status == "M";
    }
    return b;
}

// Returns the reason why a load cannot be sent yet, or an empty text. Two things hold it back:
// orders with no invoice at all, and invoices in situation 'X' or 'G', where a missing situation
// counts as 'X'. If both occur, the orders are the ones named.
std::string PendenciasEnvio(double Romaneio) {
    db::Query query;
    prepara(query,
            "SELECT ns.nota_saida numero FROM orvex_mat.nota_saida ns, orvex_ven.pedido pd\n"
            " WHERE pd.sequencial_romaneio = :romaneio AND ns.sequencial_pedido = pd.sequencial_pedido\n"
            "   AND NVL(ns.situacao, 'X') IN ('X', 'G')\n"
            " ORDER BY ns.nota_saida");
    query.paramByName("romaneio").setAsFloat(Romaneio);
    query.open();
    std::string notas;
    // Joins the numbers with a slash between them: "1201 / 1202".
    for (query.first(); !query.eof(); query.next())
        notas += (notas.empty() ? "" : " / ") + query.fieldByName("numero").asString();
    db::Query pedidos;
    prepara(
        pedidos,
        "SELECT pd.sequencial_pedido FROM orvex_ven.pedido pd\n"
        " WHERE pd.sequencial_romaneio = :romaneio AND NVL(pd.situacao, 'E') IN ('E', 'A', 'F')\n"
        "   AND NOT EXISTS (SELECT 1 FROM orvex_mat.nota_saida ns WHERE ns.sequencial_pedido = pd.sequencial_pedido)\n"
        " ORDER BY pd.sequencial_pedido");
    pedidos.paramByName("romaneio").setAsFloat(Romaneio);
    pedidos.open();
    std::string listaPedidos;
    for (pedidos.first(); !pedidos.eof(); pedidos.next())
        listaPedidos += (listaPedidos.empty() ? "" : " / ") + pedidos.fieldByName("sequencial_pedido").asString();
    // Only the list of numbers is cut, to 100 characters; the sentence before it stays whole. A
    // long list can therefore end in the middle of a number.
    const auto corta = [](std::string t) { return s(q(t).left(100)); };
    if (!listaPedidos.empty())
        return "Erro! Antes de Enviar o Romaneio para o Monitoramento é necessário que todos os pedidos estejam "
               "faturados e as notas fiscais transmitidas.\r\nPedidos pendentes: " +
               corta(listaPedidos);
    if (!notas.empty())
        return "Erro! Antes de Enviar o Romaneio para o Monitoramento é necessário que todas as notas fiscais "
               "estejam transmitidas.\r\nNotas Fiscais pendentes: " +
               corta(notas);
    return {};
}

// Sends the load for the screen. The result holds the values of the new state for the caller; this
// function itself stores the two XML texts and nothing else. An empty result means that nothing
// changed, and the log says why.
std::optional<Marcacao> Envia(forms::RichEdit* log, double Empresa, double Romaneio) {
    EscreveLogMonitoramento(log, "", corPreta);
    EscreveLogMonitoramento(log, "Iniciando o envio do XML da Viagem...", corPreta);
    const std::string pendencias = PendenciasEnvio(Romaneio);
    if (!pendencias.empty()) {
        EscreveLogMonitoramento(log, pendencias, corVermelha);
        return std::nullopt;
    }
    std::string envio, retorno, mensagem;
    int codigo = -1;
    // Grava is false because the state is handed back in the Marcacao instead of being written
    // here.
    EnviaViagemMonitoramento(envio, retorno, codigo, Empresa, Romaneio, false, mensagem);
    // Both texts are stored before the code is judged, so the exchange of a refused trip can be
    // exported afterwards.
    GravaXMLMonitoramento(envio, false, Romaneio);
    GravaXMLMonitoramento(retorno, true, Romaneio);
    // The service's code doubles as the protocol number, and only values from 1 up count as
    // accepted.
    if (codigo < 1) {
        EscreveLogMonitoramento(log, "Erro: " + mensagem, corVermelha);
        return std::nullopt;
    }
    EscreveLogMonitoramento(log, "Envio do XML Concluído!", corVerde);
    EscreveLogMonitoramento(log, mensagem, corVerde);
    return Marcacao{"Integrado", "A", RetornaDataServidor(), RetornaUsuario(), codigo, {}};
}

// Neither calls the service nor writes to the load; it prepares the values for a trip registered
// by other means, with the protocol number the user supplied.
Marcacao MarcaEnviado(forms::RichEdit* log, int numeroProtocolo) {
    (void)log;
    return Marcacao{"Enviado Manualmente", "M", RetornaDataServidor(), RetornaUsuario(), numeroProtocolo,
                    "Romaneio Integrado!"};
}

// Cancels at the service and returns the new state, or nothing when the service did not accept it.
// The database is left to the caller, as in Envia.
std::optional<Marcacao> Cancela(forms::RichEdit* log, double Empresa, double Romaneio, int protocolo) {
    EscreveLogMonitoramento(log, "", corPreta);
    EscreveLogMonitoramento(log, "Iniciando o cancelamento da Integração da Viagem...", corPreta);
    std::string retorno, mensagem;
    int codigo = -1;
    // The protocol number obtained when sending identifies the trip to the service; the load
    // number goes along as its identifier.
    CancelaViagemMonitoramento(protocolo, identificador(Romaneio), "", Empresa, retorno, codigo, false, mensagem);
    if (codigo < 1) {
        EscreveLogMonitoramento(log, mensagem, corVermelha);
        return std::nullopt;
    }
    // Keeps the protocol of the original sending, not the code that the cancellation returned.
    return Marcacao{"Cancelado",      "C",       RetornaDataServidor(),
                    RetornaUsuario(), protocolo, "Integração Viagem Cancelada! " + mensagem};
}

// The name carries the load number and no extension: load 1234 gives a name that ends in
// "Identificador(1234)".
std::string NomeArquivoEnvio(double Romaneio) {
    return "XMLViagemRavex-Identificador(" + identificador(Romaneio) + ")";
}

std::string NomeArquivoRetorno(double Romaneio) {
    return "XMLRetornoViagemRavex-Identificador(" + identificador(Romaneio) + ")";
}

// Writes the request to a file. A load past "P" gets the stored text, so the file shows what was
// kept from the sending. A load still at "P" may have changed since, so the user is asked whether
// to rebuild it, and without a stored text it is built at once. Failures are logged, not thrown.
void ExportaEnvio(forms::RichEdit* log, double Empresa, double Romaneio, const std::string& status,
                  const std::string& arquivo, const std::function<bool()>& perguntaRegerar,
                  const std::function<void(bool)>& timer) {
    EscreveLogMonitoramento(log, "", corPreta);
    EscreveLogMonitoramento(log, "Iniciando a geração XML da Viagem...", corPreta);
    // The timer callback is optional, as are the others; it has to be told to stop on both the
    // good and the failing way out.
    if (timer) timer(true);
    try {
        std::string xml;
        RetornaXMLMonitoramento(false, xml, Romaneio);
        // The file is written inside the first call and the database only after it, so a file
        // error leaves the stored text as it was.
        const auto gera = [&] {
            std::string novo;
            GeraXMLViagemMonitoramento(novo, arquivo, "", Empresa, Romaneio);
            GravaXMLMonitoramento(novo, false, Romaneio);
        };
        // Tested first: once the status has moved on, the stored text is not replaced.
        if (!xml.empty() && status != "P") SalvaArquivoTexto(arquivo, xml);
        else if (!xml.empty()) {
            // Declining to rebuild writes the stored request, so the file named below exists.
            if (perguntaRegerar && perguntaRegerar()) gera();
            else SalvaArquivoTexto(arquivo, xml);
        } else {
            gera();
        }
        if (timer) timer(false);
        EscreveLogMonitoramento(log, "Arquivo XML da Viagem gerado com sucesso! " + arquivo, corVerde);
    } catch (const std::exception& e) {
        if (timer) timer(false);
        EscreveLogMonitoramento(log, std::string("Falha na geração do arquivo! ") + e.what(), corVermelha);
    }
}

// Returns false only when the load has no stored reply. A cancelled file choice and a failed write
// both return true, the latter with an entry in the log.
bool ExportaRetorno(forms::RichEdit* log, double Romaneio, const std::string& nomeAtualDialogo,
                    const std::function<std::string()>& escolheArquivo, const std::function<void(bool)>& timer) {
    std::string xml;
    RetornaXMLMonitoramento(true, xml, Romaneio);
    // Checked before the user is asked for a file name, so no dialog opens for nothing.
    if (xml.empty()) {
        EscreveLogMonitoramento(log, "Não foi localizado o Arquivo de Retorno! " + nomeAtualDialogo, corVermelha);
        return false;
    }
    const std::string arquivo = escolheArquivo ? escolheArquivo() : std::string();
    // An empty name means that the user backed out, which leaves no trace in the log.
    if (arquivo.empty()) return true;
    EscreveLogMonitoramento(log, "", corPreta);
    EscreveLogMonitoramento(log, "Iniciando a geração do XML de Retorno Viagem...", corPreta);
    if (timer) timer(true);
    try {
        // Writes the reply exactly as stored, be it the formatted copy or the raw answer of a
        // failed call.
        SalvaArquivoTexto(arquivo, xml);
        if (timer) timer(false);
        EscreveLogMonitoramento(log, "Arquivo Retorno XML da Viagem gerado com sucesso! " + arquivo, corVerde);
    } catch (const std::exception& e) {
        if (timer) timer(false);
        EscreveLogMonitoramento(log, std::string("Falha na geração do arquivo! ") + e.what(), corVermelha);
    }
    return true;
}

// Draws progress as a growing row of dots, one per elapsed second: three ticks of 1000 ms end in
// "...". The division drops fractions, so a tick of 1500 ms adds 1 and one below 1000 ms adds
// nothing.
void PassoTimer(forms::RichEdit* log, int& contador, int intervaloMs) {
    contador += intervaloMs / 1000;
    // The count is held at 0 or more, because a negative one would turn into a huge length in the
    // cast.
    EscreveLogMonitoramento(log, std::string(static_cast<std::size_t>(std::max(contador, 0)), '.'), corPreta);
}

}  // namespace monitoramento

// ---------------------------------------------------------------- the protocol dialog

TF_RomaneioDetalheMonitoramento::TF_RomaneioDetalheMonitoramento(forms::Component* owner, std::string name)
    : TF_Single_Form5(owner, std::move(name)) {
    setCaption("Informe o número do Protocolo Monitoramento ");
    setBounds(0, 0, 360, 150);
    B_Sair->setCaption("C&ancelar");
    B_Confirmar = new forms::SpeedButton(this, ToolBar1, "B_Confirmar", "&Confirmar");
    B_Confirmar->setGlyph(saveGlyph(20));
    B_Confirmar->setGlyphLayout(forms::GlyphLayout::top);
    B_Confirmar->setBounds(0, 0, 70, ToolBar1->height());
    Label1 = new forms::Label(this, this, "Label1", "Número Protocolo");
    Label1->setBounds(16, 80, 110, 16);
    edtProtocolo = new forms::Edit(this, this, "edtProtocolo");
    edtProtocolo->setBounds(130, 76, 140, 22);
    // Ten characters are enough for 2147483647, the largest number accepted on confirming.
    edtProtocolo->setMaxLength(10);
    onShow = [this](forms::Component* sender) { FormShow(sender); };
    B_Confirmar->onClick = [this](forms::Component* sender) { B_ConfirmarClick(sender); };
    B_Sair->onClick = [this](forms::Component* sender) { B_SairClick(sender); };
}

TF_RomaneioDetalheMonitoramento::~TF_RomaneioDetalheMonitoramento() {
    // A newer dialog that has taken over the global keeps it.
    if (F_RomaneioDetalheMonitoramento == this) F_RomaneioDetalheMonitoramento = nullptr;
}

void TF_RomaneioDetalheMonitoramento::FormShow(forms::Component* sender) {
    TF_Single_Form5::FormShow(sender);
    // The dialog can be shown again, so the number typed last time is removed.
    edtProtocolo->setText("");
    // "&Confirmar" at the toolbar's left edge, the exit button right after it.
    B_Confirmar->setAlign(forms::Align::none);
    // Alignment is switched off before the bounds are set; an aligned control would be placed by
    // the toolbar and lose them.
    B_Sair->setAlign(forms::Align::none);
    B_Confirmar->setBounds(0, 0, 70, ToolBar1->height());
    B_Sair->setBounds(70, 0, 70, ToolBar1->height());
}

// Checks the typed number step by step and closes the dialog only when it fits an int. After every
// message the dialog stays open with the text in place, so it can be corrected.
void TF_RomaneioDetalheMonitoramento::B_ConfirmarClick(forms::Component*) {
    const std::string texto = db::trimmed(edtProtocolo->text());
    if (texto.empty()) {
        forms::messageDlg("Atenção! É necessário informar o número do protocolo.", forms::MsgKind::error,
                          {forms::MsgButton::ok});
        if (edtProtocolo->canFocus()) edtProtocolo->setFocus();
        return;
    }
    long long valor = 0;
    const char* fim = texto.data() + texto.size();
    // from_chars does not accept a plus sign, so a leading one is skipped. A lone "+" leaves
    // nothing to read and is reported as not numeric.
    const auto r = std::from_chars(texto.data() + (texto[0] == '+' ? 1 : 0), fim, valor);
    // More digits than a 64-bit number can hold are still digits, so this case gets the message
    // about size and is tested before the one about characters.
    if (r.ec == std::errc::result_out_of_range) {
        forms::messageDlg("O número do protocolo não poderá ser maior que o valor 2147483647.", forms::MsgKind::warning,
                          {forms::MsgButton::ok});
        return;
    }
    // The pointer must have reached the end: "12a" reads as 12 but stops at the letter and is
    // refused.
    if (r.ec != std::errc() || r.ptr != fim) {
        forms::messageDlg("O número do protocolo deverá conter apenas caracteres numéricos.",
                          forms::MsgKind::information, {forms::MsgButton::ok});
        return;
    }
    // A value such as 3000000000 fits the 64-bit variable but not the int it is stored in, so the
    // range is tested before the cast.
    if (valor > 2147483647LL || valor < -2147483648LL) {
        forms::messageDlg("O número do protocolo não poderá ser maior que o valor 2147483647.", forms::MsgKind::warning,
                          {forms::MsgButton::ok});
        return;
    }
    // Set before the modal result, so the number is ready when the caller sees mrOk.
    numeroProtocolo = static_cast<int>(valor);
    setModalResult(forms::mrOk);
}

void TF_RomaneioDetalheMonitoramento::B_SairClick(forms::Component*) {
    // A modal dialog is ended through its result; one shown without showModal has nobody waiting
    // for that and is closed directly.
    if (isModal()) setModalResult(forms::mrCancel);
    else close();
}
