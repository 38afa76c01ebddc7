#pragma once
// The customer check before a load is released or orders are sent into it:
// every order's customer is consulted at the taxpayer registry (TF_SEFAZ),
// the outcome written on the order, the customer's occurrences and, for an
// inactive registration, as a new block; the result is a coloured table.
// The caller reads bloqueado, sMsg and qtdeNaoConsultado afterwards.
#include "framework/C_Single_Form5.h"

#include <string>

namespace forms {
class Label;
class Panel;
class ProgressBar;
class RichEdit;
}  // namespace forms

class TF_SEFAZ;

class TF_ExpedicaoNovoConsultaClienteSefaz : public TF_Single_Form5 {
public:
    explicit TF_ExpedicaoNovoConsultaClienteSefaz(forms::Component* owner,
                                                  std::string name = "F_ExpedicaoNovoConsultaClienteSefaz");
    ~TF_ExpedicaoNovoConsultaClienteSefaz() override;
    std::string className() const override { return "TF_ExpedicaoNovoConsultaClienteSefaz"; }

    // Shows the window (which runs the check) when the load has orders whose
    // category asks for it; otherwise clears bloqueado and qtdeNaoConsultado.
    void gerenciaConsultaClienteSefaz(double romaneio);
    // Runs the check for romaneioConsulta.
    void executaConsultaSefaz();
    // Whether the user may release orders that were not consulted: the
    // session user and the user who types the password must both hold
    // libera_pedido_sem_sintegra = 1. Without the right: a warning and the
    // silent abort.
    bool validarPedidosSemConsulta();

    void FormCreate(forms::Component* sender);
    void FormShow(forms::Component* sender);
    void FormActivate(forms::Component* sender);
    void FormDestroy(forms::Component* sender);

    bool bloqueado = false;
    double romaneioConsulta = 0;
    double qtdeNaoConsultado = 0;
    std::string sMsg;

    forms::Panel* pnlTopo;
    forms::Label* lblConsultandoRomaneio;
    forms::ProgressBar* barraProgressoConsulta;
    forms::RichEdit* redtResultado;

private:
    void ConsultaClientesRomaneio(double romaneio);
    void LimpaResultado();
    void EscreveLinhaResultado(const std::string& texto, unsigned cor, bool negrito = false);
    std::string RetornaTipoBloqueioCliente(double cliente);
    bool PossuiPedidosConsultar(double romaneio);
    void RegistraOcorrencia(double cliente, const std::string& cgc, const std::string& historico,
                            const std::string& xml);
    void RegistraBloqueio(double cliente);
    void AtualizaPedido(double pedido, const char* situacao);

    TF_SEFAZ* F_SEFAZ = nullptr;
    bool consultou_ = false;  // the check ran for this showing
};
