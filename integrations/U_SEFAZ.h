#pragma once
// The taxpayer-registry consultation: a legal person's state registration is
// asked through the company's electronic-invoice gateway (an HTTP GET that
// answers the registry's consultation reply), cached for a day in
// ORVEX.CACHE_CADASTRO, and read with a plain tag scanner into XMLCadastro.
// Other windows call ConsultaCNPJ without showing the window; shown through
// ConsultaNovoCNPJ it lets the user pick the state and choose between the
// registry's address and the postal service's.
#include "platform/forms/Form.h"
#include "platform/net/HttpClient.h"

#include <memory>
#include <string>

namespace forms {
class Button;
class ComboBox;
class Edit;
class Label;
class Panel;
class RadioButton;
}  // namespace forms

class TF_CEP;

struct TXMLCadastro {
    std::string XML;
    std::string SituacaoRetorno;
    std::string MotivoRetorno;
    std::string SituacaoCadastro;
    std::string Nome;
    std::string Fantasia;
    std::string CNPJ;
    std::string IE;
    std::string Endereco;
    std::string Numero;
    std::string Bairro;
    std::string Cidade;
    std::string CEP;
    std::string UF;
    std::string RegimeApuracao;
    std::string CNAE;
};

enum class TTipoDocumentoConsulta { tdCNPJ, tdIE, tdCPF };

// The text between the first "<tag>" and the first "</tag>" of the XML; empty
// when either is missing or the closing one comes first. Case-sensitive.
std::string GetValueTag(const std::string& sTag, const std::string& sXML);
// Whether the text holds the sub-text (case-sensitive).
bool FindString(const std::string& sSubString, const std::string& sString);
// HTML character references (&amp; &lt; &gt; &quot; &apos; &#NN; &#xNN;)
// replaced by their characters (UTF-8); unknown ones are left as written.
std::string DecodificaHtml(const std::string& text);
// Whether the text is one of the 27 states, upper case.
bool UFValida(const std::string& uf);

class TF_SEFAZ : public forms::Form {
public:
    explicit TF_SEFAZ(forms::Component* owner, std::string name = "F_SEFAZ");
    ~TF_SEFAZ() override;
    std::string className() const override { return "TF_SEFAZ"; }

    // 0 registration active, 1 not active, -1 no usable answer (reason in
    // MotivoRetorno). The company code is ignored: the gateway is always the
    // session company's. Never raises for gateway or network failures.
    int ConsultaCNPJ(double CodigoEmpresa, const std::string& CNPJ, const std::string& UF);
    // The interactive run: shows the window modally; its result code.
    int ConsultaNovoCNPJ(double CodigoEmpresa, const std::string& CNPJ);
    std::string NomeDocumento() const;
    void Inicializa(double CodigoEmpresa);

    void FormCreate(forms::Component* sender);
    void FormShow(forms::Component* sender);
    void FormDestroy(forms::Component* sender);
    void cxButton1Click(forms::Component* sender);
    void b_confirmarClick(forms::Component* sender);
    void cmbUFKeyPress(forms::Component* sender, char16_t& key);

    TXMLCadastro XMLCadastro;

    forms::Panel* pnlTopo;
    forms::Label* lblDocumento;
    forms::Edit* edtDocumento;
    forms::Label* lblUF;
    forms::ComboBox* cmbUF;
    forms::Button* cxButton1;
    forms::Label* lblProgresso;
    forms::Panel* pnlResultado;
    forms::Label* lblNome;
    forms::RadioButton* rbEnderecoSefaz;
    forms::RadioButton* rbEnderecoCEP;
    forms::Label* lblCEP;
    forms::Button* b_confirmar;

    // The longest reply read from the gateway; a longer one fails the request.
    static constexpr qint64 kMaxReplyBytes = 1024 * 1024;
    static constexpr int kReadTimeoutMs = 12000;

private:
    void ExecutaConsultaCadastro(const std::string& Documento, const std::string& UF, TXMLCadastro& Cadastro);
    void Progresso(const std::string& texto);
    // Address fields of a registration block into the record (street with its
    // complement, number, district, city with its municipal-code fallback).
    void LeEndereco(const std::string& bloco, TXMLCadastro& cadastro);
    net::HttpClient& Http();

    double CodigoEmpresa = 0;
    TTipoDocumentoConsulta TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;
    std::string Documento;
    int Resultado = -1;
    TF_CEP* F_CEP = nullptr;
    int v_Height = 0;
    std::unique_ptr<net::HttpClient> http_;
};
