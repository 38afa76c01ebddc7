/*
 * Lets the freight-bill print code run against a test database and keeps its output in memory.
 * select() opens the bill list and collects row bookmarks, the print code reads those and the
 * filter fields through the overridden accessors, and a finished job arrives as raw bytes in the
 * recording queue. That queue must exist before printing starts, because constructing it is what
 * redirects the jobs.
 */
#pragma once
// A host freight-bill list window for the tests: the host's two queries on
// the test's database, a real print component (preview off) whose jobs go to
// a recording queue, and the calls made on the component counted.
#include "erp/HostQueries.h"
#include "freightprint/QueryOverDataset.h"
#include "freightprint/TF_Fretes_CTRC.h"
#include "platform/db/Query.h"
#include "platform/textprint/RawQueue.h"
#include "platform/textprint/TextPrinter.h"

#include <string>
#include <vector>

namespace testsupport {

// Construction installs this queue and destruction puts the former one back, so nested instances
// must be destroyed in reverse order of creation.
class RecordingQueue : public textprint::RawQueue {
public:
    RecordingQueue() : previous_(textprint::setRawQueue(this)) {}
    ~RecordingQueue() override { textprint::setRawQueue(previous_); }
    textprint::QueueAnswer send(const std::string& destination, const std::string&, const std::string& bytes) override {
        // One entry per send() call, so the size of jobs is the number of jobs that reached the
        // queue. The answer reports success for the same destination.
        jobs.push_back(bytes);
        return {textprint::QueueAnswer::Outcome::sent, destination, {}};
    }
    std::vector<std::string> jobs;

private:
    textprint::RawQueue* previous_;
};

// The real component, with its calls counted.
class CountingPrinter : public textprint::TextPrinter {
public:
    void Abrir() override {
        // The name is logged before the real call, so a call that throws still appears in the
        // list.
        calls.push_back("Abrir");
        TextPrinter::Abrir();
    }
    void Novapagina() override {
        calls.push_back("Novapagina");
        TextPrinter::Novapagina();
    }
    void Fechar() override {
        calls.push_back("Fechar");
        TextPrinter::Fechar();
    }
    std::vector<std::string> calls;
};

class FreightBillWindow : public freightprint::TF_Fretes_CTRC {
public:
    FreightBillWindow() {
        fretes_.setDatabaseName("Data_Base");
        fretes_.sql().setText(erp::kConsultaFretesCTRC);
        propriedade_.setDatabaseName("Data_Base");
        propriedade_.sql().setText(erp::kConsultaPropriedadeRural);
    }

    // Lists the bills of the filter and selects these numbers, in this order.
    void select(const std::vector<int>& numbers) {
        // The list is closed first so that open() runs the query again with the parameters set
        // below.
        fretesHost_.Close();
        fretes_.paramByName("Empresa").setValue(empresa);
        // All three status letters are set whatever the boxes say; the box fields matter only to
        // code that asks through the accessors.
        fretes_.paramByName("Pendentes").setValue(std::string("P"));
        fretes_.paramByName("Impressos").setValue(std::string("I"));
        fretes_.paramByName("Cancelados").setValue(std::string("C"));
        fretes_.paramByName("Data_Inicial").setValue(db::DateTime{dataInicial});
        fretes_.paramByName("Data_Final").setValue(db::DateTime{dataFinal});
        fretes_.open();
        selected.clear();
        for (int number : numbers) {
            if (!fretes_.locate("NUMERO_CTRC", {db::Value(std::int64_t(number))}))
                throw std::logic_error("no bill " + std::to_string(number));
            // The ids belong to this opening of the list. Once something reopens it, select() has
            // to run again.
            selected.push_back(fretes_.bookmark().id);
        }
    }

    freightprint::HostQuery& Q_Fretes() override { return fretesHost_; }
    std::vector<std::uint64_t> DBGrid1_SelectedRows() override { return selected; }
    freightprint::HostQuery& Q_PropriedadeRural() override { return propriedadeHost_; }
    textprint::PrintComponent& RDprint1() override { return printer; }
    bool cbPendentes_Checked() override { return pendentes; }
    bool cbImpressos_Checked() override { return impressos; }
    bool cbCancelados_Checked() override { return cancelados; }
    double DBLookupComboBox1_KeyValue() override { return empresa; }
    double AdrockDateTimeEdit1_Date() override { return dataInicial; }
    double AdrockDateTimeEdit2_Date() override { return dataFinal; }

    db::Query& fretes() { return fretes_; }

    CountingPrinter printer;
    std::vector<std::uint64_t> selected;
    bool pendentes = true, impressos = true, cancelados = true;
    double empresa = 1;
    double dataInicial = 45352;  // 01/03/2024
    double dataFinal = 45382;  // 31/03/2024

private:
    db::Query fretes_;
    db::Query propriedade_;
    // These hold references to the queries above, so they must stay declared after them.
    freightprint::QueryOverDataset fretesHost_{fretes_};
    freightprint::QueryOverDataset propriedadeHost_{propriedade_};
};

}  // namespace testsupport
