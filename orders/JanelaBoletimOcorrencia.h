#pragma once
// The return-report window of the ERP, which lives outside this library and
// opens the order list with the origin "BO" to re-invoice a report. What the
// re-invoicing needs of it is reached through this interface, which the
// caller implements and registers before it opens the list.
#include <stdexcept>

namespace db {
class Dataset;
}

namespace orders {

class JanelaBoletimOcorrencia {
public:
    virtual ~JanelaBoletimOcorrencia() = default;

    // id_boletim_ocorrencia_dev of the report list's current row.
    virtual double id_boletim_ocorrencia_dev() = 0;
    // The report form's record: ID_BOLETIM_OCORRENCIA_DEV,
    // PENDENTE_REFATURAMENTO and DESC_RAFATURAMENTO; its state says whether
    // it is being edited.
    virtual db::Dataset& registroBoletim() = 0;
    // The transport data of the report (uf_placa, codigo_veiculo,
    // placa_veiculo, placa_carreta, placa_carreta2, numero_lacre,
    // sequencial_transportadora); null when the window has none.
    virtual db::Dataset* dadosTransporte() = 0;
    // The slot that receives the order record from the order form
    // (Codigo_Empresa, Data_Emissao, Sequencial_regiao_venda are read from it).
    virtual void recebePedido(db::Dataset& pedido) = 0;
    // What the slot holds; null before the order form handed a record.
    virtual db::Dataset* pedido() = 0;
    // Whether the window's switch is shown: the undo then leaves the report's
    // pending state alone.
    virtual bool chaveVisivel() = 0;
};

// The window registered by the caller; null when no report window is open.
inline JanelaBoletimOcorrencia* janelaBoletimOcorrencia = nullptr;

// The registered window, or an error naming what is missing.
inline JanelaBoletimOcorrencia& boletimOcorrencia() {
    if (!janelaBoletimOcorrencia) throw std::runtime_error("A janela do Boletim de Ocorrência não está aberta.");
    return *janelaBoletimOcorrencia;
}

}  // namespace orders
