/*
 * Checks that translators put the texts of the active language into a form's components. A
 * dispatcher holds the active language and passes a change on to the translators linked to it,
 * which write captions and hints to the components they know by name. Message texts are not pushed
 * but looked up when asked for. The tests share a form with one button, one label and one linked
 * translator.
 */
#include "platform/forms/Button.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/i18n/Translator.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace i18n;

class TranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        forms::testing::ensureQtApplication();
        form = std::make_unique<forms::Form>(nullptr, "F_DetailGrid5");
        form->setCaption("Detalhe");
        exitButton = new forms::Button(form.get(), form.get(), "B_Sair", "&Sair");
        label = new forms::Label(form.get(), form.get(), "Label1", "Código");
        translator = new Translator(form.get(), "siLang_F_DetailGrid5", &dispatcher);
        // The texts stand in the order Portuguese, Spanish, English, and the language picks one by
        // its place.
        translator->addProperty("B_Sair", "Caption", {"&Sair", "&Salir", "E&xit"});
        translator->addProperty("B_Sair", "Hint", {"Fechar a janela", "Cerrar la ventana", "Close the window"});
        // An empty component name means the translator's owner, here the form itself.
        translator->addProperty("", "Caption", {"Detalhe", "Detalle", "Detail"});
        translator->addText("IDS_0",
                            {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
        translator->addText("IDS_1", {"Dados alterados. Deseja gravar o registro?", "", ""});
    }
    // Members are destroyed in reverse order, so the dispatcher, declared before the form,
    // outlives the form and the translator it owns.
    Dispatcher dispatcher;
    std::unique_ptr<forms::Form> form;
    forms::Button* exitButton = nullptr;
    forms::Label* label = nullptr;
    Translator* translator = nullptr;
};

TEST_F(TranslatorTest, SwitchingTheLanguageSwitchesEveryLinkedText) {
    // A second translator on the same dispatcher shows that one switch reaches both. It is owned
    // by the label, so the empty name below means the label.
    Translator other(label, "siLang_Label", &dispatcher);
    other.addProperty("", "Caption", {"Código", "Código", "Code"});

    dispatcher.setActiveLanguage(english);
    EXPECT_EQ(exitButton->caption(), "E&xit");
    EXPECT_EQ(exitButton->hint(), "Close the window");
    EXPECT_EQ(form->caption(), "Detail");
    EXPECT_EQ(label->caption(), "Code");

    dispatcher.setActiveLanguage(spanish);
    EXPECT_EQ(exitButton->caption(), "&Salir");
    EXPECT_EQ(form->caption(), "Detalle");
    // There are three languages, so 4 is out of range. The call throws and the active language
    // stays as it was.
    EXPECT_THROW(dispatcher.setActiveLanguage(4), std::out_of_range);
    EXPECT_EQ(dispatcher.activeLanguage(), spanish);
}

TEST_F(TranslatorTest, MessageTextsFallBackToPortuguese) {
    dispatcher.setActiveLanguage(spanish);
    EXPECT_EQ(translator->getTextOrDefault("IDS_0"), "Desea borrar el registro?");
    // IDS_1 has an empty Spanish text, so the Portuguese one is returned; IDS_9 was not added and
    // gives an empty text.
    EXPECT_EQ(translator->getTextOrDefault("IDS_1"), "Dados alterados. Deseja gravar o registro?");
    EXPECT_EQ(translator->getTextOrDefault("IDS_9"), "");
}

TEST_F(TranslatorTest, TranslatorLinkedLaterTakesTheActiveLanguage) {
    // Without a dispatcher the translator misses the switch, and the caption stays Portuguese.
    // Linking it again applies the active language at once, with no further switch.
    translator->setDispatcher(nullptr);
    dispatcher.setActiveLanguage(english);
    EXPECT_EQ(exitButton->caption(), "&Sair");
    translator->setDispatcher(&dispatcher);
    EXPECT_EQ(exitButton->caption(), "E&xit");
}

TEST_F(TranslatorTest, TheMainDispatcherUninstallsItselfWhenFreed) {
    auto main = std::make_unique<Dispatcher>(nullptr, "siLangDispatcher_Main");
    setMainDispatcher(main.get());
    EXPECT_EQ(mainDispatcher(), main.get());
    // The destructor has to clear the global pointer, or later callers would be handed a
    // dispatcher that no longer exists.
    main.reset();
    EXPECT_EQ(mainDispatcher(), nullptr);
}

}  // namespace
