/*
 * Gives the board its start-up look and numbers its forty ticket labels. SeirikenNumSet goes
 * through writeLabels, which settles label 1's font and word, and writeNumbers, which fills a run
 * of labels with text from numberText. All of it acts on the form's BoardModel; ApplyModelDefaults
 * also changes the options it is given.
 */
#include "panel/mdlModel.h"

#include "base/CodedError.h"
#include "base/widgets/Fonts.h"
#include "base/widgets/MessageBox.h"
#include "settings/OptionSettings.h"
#include "panel/Form1.h"

#include <new>

namespace mdlModel {

namespace {

// Styles come in pairs that share a word; the even and odd member differ only in the numbers
// writeLabels gives the other labels.
QString wordForLabel1(std::int16_t style)
{
    switch (style) {
    case 2: case 3: return QStringLiteral("な し");
    case 4: case 5: return QStringLiteral("無 券");
    case 6: case 7: return QStringLiteral("券なし");
    case 8: case 9: return QStringLiteral("券無し");
    default: return QString(); // 10, 11: empty
    }
}

QString numberText(int n, bool zeroFill)
{
    QString text = QString::number(n);
    if (zeroFill)
        text = text.rightJustified(2, QLatin1Char('0'));
    // Moves ASCII digits to their full-width forms: '7' (U+0037) becomes U+FF17. This holds for
    // digits alone, so n must not be negative.
    for (QChar& c : text)
        c = QChar(c.unicode() - u'0' + 0xFF10);
    return text;
}

// Label n + 1 shows first + n for n = from .. to.
void writeNumbers(Form1& form, int from, int to, int first, bool zeroFill)
{
    for (int n = from; n <= to; ++n)
        form.model().setLabelText(n + 1, numberText(first + n, zeroFill));
}

void writeLabels(Form1& form, std::int16_t style, bool zeroFill)
{
    BoardModel& board = form.model();
    // The font is set on both branches, because label 1 may still have the other one from an
    // earlier style.
    if (style >= 2) {
        board.setLabelFace(1, Fonts::PGothic);
        board.setLabelText(1, wordForLabel1(style));
    } else {
        board.setLabelFace(1, Fonts::LabelDigits);
    }
    // Style 0 numbers the labels 1 to 40 and style 1 from 0 to 39. From 2 on, label 1 has the word
    // and numbering starts at label 2: even styles show 1 to 39 there, odd ones 2 to 40.
    if (style == 0)
        writeNumbers(form, 0, 39, 1, zeroFill);
    else if (style == 1)
        writeNumbers(form, 0, 39, 0, zeroFill);
    else if (style >= 2 && style <= 11)
        writeNumbers(form, 1, 39, style % 2 == 0 ? 0 : 1, zeroFill);
}

void reportFailure(Form1& form, const CodedError& failure)
{
    const QString text = QStringLiteral("エラーです！\n\nコード：%1\n\n内容：%2\n\nモジュール：IniIO-SeirikenNumSet( )")
                             .arg(failure.code)
                             .arg(failure.text);
    MessageBox::show(&form, text, MessageBox::Buttons::Ok, MessageBox::Icon::Error,
                     QStringLiteral("エラー！"));
}

} // namespace

void ResetFareCells(Form1& form)
{
    for (int k = 1; k <= 40; ++k)
        form.model().cell(k).ResetDegit(false);
}

void ApplyModelDefaults(Form1& form, OptionSettings& settings)
{
    // These two options are overwritten whatever they held, while the strip's colour further down
    // is read from the options.
    settings.Check1 = 1;
    settings.Command5 = {RGB(0, 128, 0), RGB(0, 192, 0), RGB(0, 192, 0)};
    BoardModel& board = form.model();
    board.showBuiltInPicture(0);
    // States 1 and 2 take over the picture and file name of state 0.
    board.setBuiltInPicture(1, board.builtInPicture(0), board.builtInPictureFile(0));
    board.setBuiltInPicture(2, board.builtInPicture(0), board.builtInPictureFile(0));
    // The strip's dots in the colour the options hold, so that before a settings file
    // exists the board shows the colour the options dialog shows and saves.
    board.strip().setForeColor(settings.Command9[1]);
}

void SeirikenNumSet(Form1& form, std::int16_t style, std::int16_t zeroFill)
{
    // Labels written before memory ran out keep their new text. Other exceptions pass on to the
    // caller.
    try {
        writeLabels(form, style, zeroFill != 0);
    } catch (const std::bad_alloc&) {
        reportFailure(form, {7, QStringLiteral("メモリが不足しています。")});
    }
}

} // namespace mdlModel
