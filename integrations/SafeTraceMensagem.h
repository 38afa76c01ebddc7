#pragma once
// The cargo-traceability message handed to the tracking service: a load
// (`romaneio`) with its orders (`pedido`), each with the raw-material origin
// rows (`entrada`) and the boxes (`caixa`) that went out. Properties keep the
// element order of the XML; an optional array is written only when its setter
// was called (its "_Specified" flag). A message owns its entries.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace safetrace {

class loteDesossa {
public:
    std::string inter;  // slaughter date "YYYY-MM-DD UTC", or empty
};

class entrada {
public:
    int codigoArquivo = 1;
    std::string numeroPedido;  // production table id of the batch
    std::string dataAbate;
    std::string loteAbate;
    std::string sequencialAbateLote;
    std::string sexo;
    std::string idBanda;
    int qtdeDentes = 0;
    std::string acabamento;
    std::string pesoCarcacaQuente;
    std::string dataDesossa;
    std::string loteDesossa;
    std::string nomeQuarto;
    std::string sifFrigorifico;
    std::string razaosocialFrigorifico;
    std::int64_t cnpjFrigorifico = 0;
    std::string ufFrigorifico;
    std::string municipioFrigorifico;
    std::string nomePropriedade;
    std::string razaoSocialPropriedade;
    std::int64_t cnpjPropriedade = 0;
    std::string ufPropriedade;
    std::string nirfPropriedade;
    std::string municipioPropriedade;
    std::string latitudePropriedade;
    std::string longitudePropriedade;
    std::string CAR;
    std::string codPropriedade;
    std::string nfPropriedade;
    std::string GTA;
    std::string sifDesossa;
};

class caixa {
public:
    int codigoArquivo = 2;
    std::string numeroPedido;
    std::int64_t codigoProduto = 0;
    std::string nomeProduto;
    std::string pesoLiquidoProduto;
    std::string idCaixa;
    std::string dataDesossa;
    // Created with the box.
    std::unique_ptr<safetrace::loteDesossa> loteDesossa = std::make_unique<safetrace::loteDesossa>();
    std::string sifFrigorifico;
    std::string numeroNota;
    std::string palete;
    std::int64_t cnpjDestino = 0;
};

class pedido {
public:
    std::string tipoProteina;
    std::string numeroPedido;
    std::string emailRetorno;
    std::string sifFrigorifico;
    std::string siglaWebService = "SAFETRACE";

    const std::vector<std::unique_ptr<entrada>>& entradas() const { return entradas_; }
    const std::vector<std::unique_ptr<caixa>>& caixas() const { return caixas_; }
    void setEntradas(std::vector<std::unique_ptr<entrada>> v) {
        entradas_ = std::move(v);
        entradas_Specified = true;
    }
    void setCaixas(std::vector<std::unique_ptr<caixa>> v) {
        caixas_ = std::move(v);
        caixas_Specified = true;
    }
    bool entradas_Specified = false;
    bool caixas_Specified = false;

private:
    std::vector<std::unique_ptr<entrada>> entradas_;
    std::vector<std::unique_ptr<caixa>> caixas_;
};

class romaneio {
public:
    const std::vector<std::unique_ptr<pedido>>& pedidos() const { return pedidos_; }
    void setPedidos(std::vector<std::unique_ptr<pedido>> v) {
        pedidos_ = std::move(v);
        pedidos_Specified = true;
    }
    bool pedidos_Specified = false;

private:
    std::vector<std::unique_ptr<pedido>> pedidos_;
};

// A node of the document being written: appends one element per call.
class NoXML {
public:
    void abre(const char* nome) { texto_ += '<' + std::string(nome) + '>'; }
    void fecha(const char* nome) { texto_ += "</" + std::string(nome) + '>'; }
    void vazio(const char* nome) { texto_ += '<' + std::string(nome) + "/>"; }
    void elemento(const char* nome, const std::string& valor);
    std::string& texto() { return texto_; }

private:
    std::string texto_;
};

// Each object becomes an element named for its class, each property a child
// element in declaration order; empty values give short empty elements.
void SerializaSafeTrace(NoXML& Node, const romaneio& Objeto);
void SerializaSafeTrace(NoXML& Node, const pedido& Objeto);
void SerializaSafeTrace(NoXML& Node, const entrada& Objeto);
void SerializaSafeTrace(NoXML& Node, const caixa& Objeto);
void SerializaSafeTrace(NoXML& Node, const loteDesossa& Objeto);

// The XML text of a load (declaration, then `pedidos`) or of one order
// (declaration, then `pedido`). With a file name whose folder exists the text
// is also saved there ("XMLEnvioSafeTrace.xml" when only a folder is named);
// a file that cannot be written raises.
void GeraXMLSafeTrace(const romaneio& Objeto, const std::string& Arquivo, std::string& XML);
void GeraXMLSafeTrace(const pedido& Objeto, const std::string& Arquivo, std::string& XML);

// A weight as the database writes it with the mask "9G990D000": point for
// decimals, comma for groups; a value that does not fit gives number signs.
std::string PesoSafeTrace(double peso);

}  // namespace safetrace
