#pragma once
// The postal-code lookup at the maker's SOAP service (port IKQNCep, rpc
// style). Consulta looks a code up and writes the address found into the
// local city and postal-code tables; the window "Pesquisa CEP" searches by
// address. The service's host ("cep/host") and the installation's access key
// ("cep/access_key", 32 hexadecimal characters) are installation settings.
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Form.h"

#include <memory>
#include <string>

namespace forms {
class Edit;
class Label;
class MenuItem;
class Panel;
class PopupMenu;
class SpeedButton;
}  // namespace forms

namespace grid {
class DataGrid;
}

namespace net {
class HttpClient;
}

namespace soap {
class Transport;
}

namespace kqn {
class IKQNCep;
}

struct TDadosCEP {
    double IDCidade = 0;
    std::string CodigoMunicipio;
    std::string CEP;
    std::string Endereco;
    std::string UF;
    std::string Municipio;
    std::string Bairro;
};

// The port of the postal service. With an empty address: the configured
// host's "/WS/ConsultaCepWS.dll/soap/IKQNCep" (".../wsdl/IKQNCep" with
// UseWSDL). Throws std::runtime_error naming a missing setting. The transport
// given is used; none: the HTTP transport of the address.
std::unique_ptr<kqn::IKQNCep> RetornaPortaCep(bool UseWSDL, const std::string& Addr, soap::Transport* transport);

// The session's identification text sent with every lookup (server host,
// client host, database, operating-system user, session user).
std::string RetornaInfoSessao();

// An in-memory table: rows appended by the code, read by a grid.
class TabelaMemoria : public db::Dataset {
public:
    explicit TabelaMemoria(std::string name = {}) : db::Dataset(std::move(name)) {}
    // Empties the table and gives it these text columns.
    void recria(const std::vector<std::string>& colunas);
    void adiciona(std::vector<db::Value> linha);

protected:
    db::ResultSet fetchRows() override { return rows_; }

private:
    db::ResultSet rows_;
};

class TF_CEP : public forms::Form {
public:
    explicit TF_CEP(forms::Component* owner, std::string name = "F_CEP");
    ~TF_CEP() override;
    std::string className() const override { return "TF_CEP"; }

    // 0 found (Dados filled, local tables written), -1 not found or not shaped
    // "00000-000" (no request), 9 the service failed or is out of reach.
    int Consulta(const std::string& pCEP);
    // Shows the window; -2 when closed without OK, else Consulta of the chosen code.
    int Pesquisa();
    void Inicializa();
    void SincronizaTabelas();

    void B_LocalizaClick(forms::Component* sender);
    void B_OKClick(forms::Component* sender);
    void B_CancelaClick(forms::Component* sender);

    TDadosCEP Dados;

    forms::Panel* pnlFiltro;
    forms::Edit* edtMunic;
    forms::Edit* edtUf;
    forms::Edit* edtEnd;
    forms::Edit* edtBairro;
    forms::Edit* spnLimite;
    forms::Panel* pnlBotoes;
    forms::SpeedButton* B_OK;
    forms::SpeedButton* B_Cancela;
    forms::SpeedButton* B_Localiza;
    forms::Label* lblResultados;
    grid::DataGrid* grdResultados;
    forms::PopupMenu* PopupMenu1;
    forms::MenuItem* Localizar1;
    forms::MenuItem* OK1;
    forms::MenuItem* Cancela1;
    TabelaMemoria CDS{"CDS"};
    db::DataSource DS;

    // Tests hand the lookups a transport of their own (none: HTTP).
    void setTransport(soap::Transport* transport) { transport_ = transport; }

private:
    soap::Transport* transport_ = nullptr;
};
