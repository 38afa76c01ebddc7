/*
 * Turns a load or a single order into XML text and optionally saves it. GeraXMLSafeTrace hands the
 * object to geraTexto, which lets the SerializaSafeTrace overloads walk down the object tree, all
 * appending to one NoXML buffer. The elements are first wrapped in an envelope, which is then cut
 * away again by text search. Element order is simply the order of the calls, so moving a line in a
 * serializer changes the message.
 */
#include "integrations/SafeTraceMensagem.h"

#include "platform/oracle/NumberFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace safetrace {

namespace {

// Works character by character, so an ampersand it has just written is not escaped again: "A<B &
// C" gives "A&lt;B &amp; C". Quotes stay as they are because values are written only as element
// text, not as attributes. Bytes of multi-byte characters pass through unchanged.
std::string escapado(const std::string& valor) {
    std::string s;
    s.reserve(valor.size());
    for (char c : valor) {
        switch (c) {
        case '&': s += "&amp;"; break;
        case '<': s += "&lt;"; break;
        case '>': s += "&gt;"; break;
        default: s += c;
        }
    }
    return s;
}

// Writes a wrapper element with one child per entry, the type of the entry choosing the
// SerializaSafeTrace overload. An empty list still leaves a trace, as "<caixas/>". Entries are
// dereferenced without a check, so the list must hold no null pointers.
template <class T>
void lista(NoXML& Node, const char* nome, const std::vector<std::unique_ptr<T>>& itens) {
    if (itens.empty()) {
        Node.vazio(nome);
        return;
    }
    Node.abre(nome);
    for (const auto& item : itens) SerializaSafeTrace(Node, *item);
    Node.fecha(nome);
}

// Cuts out the first occurrence only, and leaves the text alone when the part is absent.
void removePrimeira(std::string& texto, const std::string& parte) {
    const auto pos = texto.find(parte);
    if (pos != std::string::npos) texto.erase(pos, parte.size());
}

// XML is assigned last, so when saving throws the caller's string keeps its former content.
template <class T>
void geraTexto(const T& Objeto, const std::string& Arquivo, std::string& XML) {
    NoXML doc;
    doc.abre("Envelope");
    doc.abre("Body");
    SerializaSafeTrace(doc, Objeto);
    doc.fecha("Body");
    doc.fecha("Envelope");
    std::string texto = "<?xml version=\"1.0\"?>\n" + doc.texto();
    // The longer pairs must come first. For a load they remove the romaneio tags together with the
    // envelope, leaving "<pedidos>...</pedidos>"; for an order they find nothing and the short
    // pair leaves "<pedido>...</pedido>". A load without orders ends as "<romaneio/>". Values
    // cannot match by accident, since their "<" is already escaped.
    for (const char* parte :
         {"<Envelope><Body><romaneio>", "</romaneio></Body></Envelope>", "<Envelope><Body>", "</Body></Envelope>"})
        removePrimeira(texto, parte);
    if (!Arquivo.empty()) {
        QFileInfo info(QString::fromStdString(Arquivo));
        QString caminho = info.absoluteFilePath();
        // A path that names an existing folder gets the fixed file name inside it.
        if (QDir(caminho).exists()) caminho = QDir(caminho).filePath(QStringLiteral("XMLEnvioSafeTrace.xml"));
        // When the parent folder does not exist nothing is saved and no error is raised; the text
        // is still returned in XML.
        if (QFileInfo(caminho).dir().exists()) {
            // QSaveFile writes to a temporary file and replaces the target on commit, so a failed
            // write leaves an earlier file whole.
            QSaveFile f(caminho);
            if (!f.open(QIODevice::WriteOnly) || f.write(texto.data(), qint64(texto.size())) != qint64(texto.size()) ||
                !f.commit())
                throw std::runtime_error("Falha na geração do arquivo! " + caminho.toStdString());
        }
    }
    XML = std::move(texto);
}

}  // namespace

// Only an empty string gives the short form. Numbers arrive here through std::to_string, so a zero
// is written out, as in "<qtdeDentes>0</qtdeDentes>".
void NoXML::elemento(const char* nome, const std::string& valor) {
    if (valor.empty()) {
        vazio(nome);
        return;
    }
    abre(nome);
    texto_ += escapado(valor);
    fecha(nome);
}

void SerializaSafeTrace(NoXML& Node, const loteDesossa& Objeto) {
    Node.abre("loteDesossa");
    Node.elemento("inter", Objeto.inter);
    Node.fecha("loteDesossa");
}

void SerializaSafeTrace(NoXML& Node, const entrada& o) {
    Node.abre("entrada");
    Node.elemento("codigoArquivo", std::to_string(o.codigoArquivo));
    Node.elemento("numeroPedido", o.numeroPedido);
    Node.elemento("dataAbate", o.dataAbate);
    Node.elemento("loteAbate", o.loteAbate);
    Node.elemento("sequencialAbateLote", o.sequencialAbateLote);
    Node.elemento("sexo", o.sexo);
    Node.elemento("idBanda", o.idBanda);
    Node.elemento("qtdeDentes", std::to_string(o.qtdeDentes));
    Node.elemento("acabamento", o.acabamento);
    Node.elemento("pesoCarcacaQuente", o.pesoCarcacaQuente);
    Node.elemento("dataDesossa", o.dataDesossa);
    Node.elemento("loteDesossa", o.loteDesossa);
    Node.elemento("nomeQuarto", o.nomeQuarto);
    Node.elemento("sifFrigorifico", o.sifFrigorifico);
    Node.elemento("razaosocialFrigorifico", o.razaosocialFrigorifico);
    Node.elemento("cnpjFrigorifico", std::to_string(o.cnpjFrigorifico));
    Node.elemento("ufFrigorifico", o.ufFrigorifico);
    Node.elemento("municipioFrigorifico", o.municipioFrigorifico);
    Node.elemento("nomePropriedade", o.nomePropriedade);
    Node.elemento("razaoSocialPropriedade", o.razaoSocialPropriedade);
    Node.elemento("cnpjPropriedade", std::to_string(o.cnpjPropriedade));
    Node.elemento("ufPropriedade", o.ufPropriedade);
    Node.elemento("nirfPropriedade", o.nirfPropriedade);
    Node.elemento("municipioPropriedade", o.municipioPropriedade);
    Node.elemento("latitudePropriedade", o.latitudePropriedade);
    Node.elemento("longitudePropriedade", o.longitudePropriedade);
    Node.elemento("CAR", o.CAR);
    Node.elemento("codPropriedade", o.codPropriedade);
    Node.elemento("nfPropriedade", o.nfPropriedade);
    Node.elemento("GTA", o.GTA);
    Node.elemento("sifDesossa", o.sifDesossa);
    Node.fecha("entrada");
}

void SerializaSafeTrace(NoXML& Node, const caixa& o) {
    Node.abre("caixa");
    Node.elemento("codigoArquivo", std::to_string(o.codigoArquivo));
    Node.elemento("numeroPedido", o.numeroPedido);
    Node.elemento("codigoProduto", std::to_string(o.codigoProduto));
    Node.elemento("nomeProduto", o.nomeProduto);
    Node.elemento("pesoLiquidoProduto", o.pesoLiquidoProduto);
    Node.elemento("idCaixa", o.idCaixa);
    Node.elemento("dataDesossa", o.dataDesossa);
    // Here loteDesossa is an object with a child element, whereas in entrada it is plain text. A
    // null pointer still writes the empty element, which keeps the sequence of children the same.
    if (o.loteDesossa) SerializaSafeTrace(Node, *o.loteDesossa);
    else Node.vazio("loteDesossa");
    Node.elemento("sifFrigorifico", o.sifFrigorifico);
    Node.elemento("numeroNota", o.numeroNota);
    Node.elemento("palete", o.palete);
    Node.elemento("cnpjDestino", std::to_string(o.cnpjDestino));
    Node.fecha("caixa");
}

void SerializaSafeTrace(NoXML& Node, const pedido& o) {
    Node.abre("pedido");
    Node.elemento("tipoProteina", o.tipoProteina);
    Node.elemento("numeroPedido", o.numeroPedido);
    Node.elemento("emailRetorno", o.emailRetorno);
    Node.elemento("sifFrigorifico", o.sifFrigorifico);
    Node.elemento("siglaWebService", o.siglaWebService);
    // The flag, not the size, decides: a list never set is left out, a list set but empty gives
    // "<entradas/>".
    if (o.entradas_Specified) lista(Node, "entradas", o.entradas());
    if (o.caixas_Specified) lista(Node, "caixas", o.caixas());
    Node.fecha("pedido");
}

void SerializaSafeTrace(NoXML& Node, const romaneio& o) {
    // Without the flag the load has no pedidos child at all; with an empty list it would hold
    // "<pedidos/>".
    if (!o.pedidos_Specified) {
        Node.vazio("romaneio");
        return;
    }
    Node.abre("romaneio");
    lista(Node, "pedidos", o.pedidos());
    Node.fecha("romaneio");
}

void GeraXMLSafeTrace(const romaneio& Objeto, const std::string& Arquivo, std::string& XML) {
    geraTexto(Objeto, Arquivo, XML);
}

void GeraXMLSafeTrace(const pedido& Objeto, const std::string& Arquivo, std::string& XML) {
    geraTexto(Objeto, Arquivo, XML);
}

std::string PesoSafeTrace(double peso) {
    std::string s = oracle::formatNumber(peso, "9G990D000");
    // Both separators are exchanged in a single pass, since two replacements in a row would merge
    // them: "1.234,500" becomes "1,234.500".
    for (char& c : s) {
        if (c == '.') c = ',';
        else if (c == ',') c = '.';
    }
    // Drops the blanks around the formatted number; text made only of blanks gives an empty
    // string.
    const auto a = s.find_first_not_of(' ');
    const auto b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace safetrace
