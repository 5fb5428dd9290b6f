// The editor in one language at a time: message-box buttons, Qt's own texts and a font
// with Chinese glyphs.
#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "AppTestSupport.h"
#include "shell/InterfaceLanguage.h"
#include "shell/QtUserPrompt.h"
#include "support/ScopedLanguage.h"

using namespace pelio;

namespace {

// The texts of the buttons of the message box that ShowMessage opens, read while it is up;
// the box is then answered with its last button.
QStringList ButtonsOfMessageBox(MsgButtons buttons) {
  QStringList texts;
  QTimer::singleShot(0, [&texts] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    QList<QAbstractButton*> list = box->buttons();
    std::sort(list.begin(), list.end(), [box](QAbstractButton* a, QAbstractButton* b) {
      return box->standardButton(a) < box->standardButton(b);
    });
    for (QAbstractButton* b : list) texts << b->text();
    list.back()->click();
  });
  CQtUserPrompt prompt;
  prompt.ShowMessage("?", MsgIcon::Question, buttons);
  return texts;
}

}  // namespace

class InterfaceLanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void messageBoxButtonsSpeakTheLanguage() {
    {
      test::ScopedLanguage zh(Language::Chinese);
      // QMessageBox's order of standard buttons: Ok, Yes, No, Cancel.
      QCOMPARE(ButtonsOfMessageBox(MsgButtons::YesNoCancel), (QStringList{"是", "否", "取消"}));
      QCOMPARE(ButtonsOfMessageBox(MsgButtons::OkCancel), (QStringList{"确定", "取消"}));
    }
    test::ScopedLanguage en(Language::English);
    QCOMPARE(ButtonsOfMessageBox(MsgButtons::YesNoCancel), (QStringList{"Yes", "No", "Cancel"}));
    QCOMPARE(ButtonsOfMessageBox(MsgButtons::YesNo), (QStringList{"Yes", "No"}));
    QCOMPARE(ButtonsOfMessageBox(MsgButtons::Ok), (QStringList{"OK"}));
  }

  void qtsOwnTextsFollowTheLanguage() {
    CInterfaceLanguage language;
    const char* context = "QFileDialog";
    const QString english = QStringLiteral("Look in:");
    QVERIFY2(language.InstallQtTranslations(Language::Chinese), "qt6-translations-l10n is missing");
    QVERIFY(QCoreApplication::translate(context, "Look in:") != english);
    QVERIFY(!language.InstallQtTranslations(Language::English));
    QCOMPARE(QCoreApplication::translate(context, "Look in:"), english);
  }

  void theInterfaceFontHasChineseGlyphs() {
    const QStringList withChinese = {QStringLiteral("AR PL UMing"), QStringLiteral("Noto Sans CJK SC"),
                                     QStringLiteral("WenQuanYi Micro Hei")};
    QCOMPARE(CInterfaceLanguage::ChooseChineseFamily(QStringLiteral("WenQuanYi Micro Hei"), withChinese),
             QStringLiteral("WenQuanYi Micro Hei"));
    QCOMPARE(CInterfaceLanguage::ChooseChineseFamily(QStringLiteral("DejaVu Sans"), withChinese),
             QStringLiteral("Noto Sans CJK SC"));
    QCOMPARE(CInterfaceLanguage::ChooseChineseFamily(QStringLiteral("DejaVu Sans"),
                                                     {QStringLiteral("AR PL UMing")}),
             QStringLiteral("AR PL UMing"));
    QVERIFY(CInterfaceLanguage::ChooseChineseFamily(QStringLiteral("DejaVu Sans"), {}).isEmpty());

    // On a machine set up by scripts/install-deps.sh the whole interface gets such a family.
    const QString family = CInterfaceLanguage::UseChineseCapableFont();
    QVERIFY2(QFontDatabase::families(QFontDatabase::SimplifiedChinese).contains(family), qPrintable(family));
    QCOMPARE(QApplication::font().families().front(), family);
    QVERIFY(QFontMetrics(QApplication::font()).inFont(QChar(0x573A)));  // 场
  }
};

QTEST_MAIN(InterfaceLanguageTest)
#include "InterfaceLanguageTest.moc"
