/*
 * Walks a settings record field by field in the order the file stores them, passing a label and a
 * reference to the visitor for each item. The sequence of calls is the file layout itself: moving,
 * adding or dropping one shifts every later item for files already on disk. File is a template
 * parameter so that one walk can serve a const record as well as one being filled.
 */
#pragma once
// The item order of the settings file, shared by the writer, the reader and the tests.
// Included by SettingsFile.h.

template <class File, class Visitor>
void SettingsFile::forEachItem(File& f, Visitor&& visit)
{
    // Record 1, FolderInfo.
    visit("Text2(0)", f.Text2[0]);
    visit("Text2(1)", f.Text2[1]);

    // Record 2, PanelInfo.
    visit("Check1", f.Check1);
    visit("Command5(0)", f.Command5[0]);
    visit("Command5(1)", f.Command5[1]);
    visit("Command5(2)", f.Command5[2]);
    visit("Combo2", f.Combo2);
    visit("Check2", f.Check2);
    // The calls follow the file, not the index: 0, 1, 7, 6, 3, 2, 4, 5. A plain loop over the
    // array would put stored values into the wrong elements.
    visit("Option3(0)", f.Option3[0]);
    visit("Option3(1)", f.Option3[1]);
    visit("Option3(7)", f.Option3[7]);
    visit("Option3(6)", f.Option3[6]);
    visit("Option3(3)", f.Option3[3]);
    visit("Option3(2)", f.Option3[2]);
    visit("Option3(4)", f.Option3[4]);
    visit("Option3(5)", f.Option3[5]);
    visit("txtSelectPanel(0)", f.txtSelectPanel[0]);
    visit("txtSelectPanel(1)", f.txtSelectPanel[1]);
    visit("txtSelectPanel(2)", f.txtSelectPanel[2]);

    // Record 3, DigitInfo.
    visit("Command8(0)", f.Command8[0]);
    visit("Command8(1)", f.Command8[1]);
    visit("Command8(2)", f.Command8[2]);
    // Two arrays are interleaved here: Check3 runs 0, 4, 1, 2, 3 and Combo4 runs 0, 1, 2, 4, 3.
    visit("Check3(0)", f.Check3[0]);
    visit("Combo4(0)", f.Combo4[0]);
    visit("Check3(4)", f.Check3[4]);
    visit("Check3(1)", f.Check3[1]);
    visit("Combo4(1)", f.Combo4[1]);
    visit("Check3(2)", f.Check3[2]);
    visit("Combo4(2)", f.Combo4[2]);
    visit("Check3(3)", f.Check3[3]);
    visit("Combo4(4)", f.Combo4[4]);
    visit("Combo4(3)", f.Combo4[3]);

    // Record 4, StripInfo.
    visit("Command9(0)", f.Command9[0]);
    visit("Command9(1)", f.Command9[1]);
    visit("Combo3", f.Combo3);
    visit("Check4", f.Check4);

    // Record 5, SoundInfo.
    visit("txtSelectSound(0)", f.txtSelectSound[0]);
    visit("txtSelectSound(1)", f.txtSelectSound[1]);
    visit("Option2(0)", f.Option2[0]);
    visit("Option2(1)", f.Option2[1]);
    visit("Option6(0)", f.Option6[0]);
    visit("Option6(1)", f.Option6[1]);
    // The index jumps from 1 to 7 and comes back to 3 to 6 at the end of the record;
    // txtSelectSound(2) is not visited at all.
    visit("txtSelectSound(7)", f.txtSelectSound[7]);
    visit("Combo1", f.Combo1);
    visit("txtSelectSound(8)", f.txtSelectSound[8]);
    visit("txtSelectSound(9)", f.txtSelectSound[9]);
    visit("txtSelectSound(10)", f.txtSelectSound[10]);
    visit("Option2(2)", f.Option2[2]);
    visit("Option2(3)", f.Option2[3]);
    visit("Option7(0)", f.Option7[0]);
    visit("Option7(1)", f.Option7[1]);
    visit("txtSelectSound(3)", f.txtSelectSound[3]);
    visit("txtSelectSound(4)", f.txtSelectSound[4]);
    visit("txtSelectSound(5)", f.txtSelectSound[5]);
    visit("txtSelectSound(6)", f.txtSelectSound[6]);

    // Record 6, PreviewInfo.
    visit("chkUseSeiriPrev", f.chkUseSeiriPrev);
    visit("txtSeiriPlgDir", f.txtSeiriPlgDir);
    visit("Option4(0)", f.Option4[0]);
    visit("Option4(1)", f.Option4[1]);
    visit("Option4(2)", f.Option4[2]);
    visit("Label10", f.Label10);

    // Record 7, CtrlDataInfo (the console).
    visit("EntryPaneIndex", f.ctrl.EntryPaneIndex);
    visit("frmCtl.HScroll1(0)", f.ctrl.HScroll1_0);
    visit("frmCtl.HScroll1(1)", f.ctrl.HScroll1_1);
    visit("frmCtl.Check2", f.ctrl.Check2);
    visit("frmCtl.Check4", f.ctrl.Check4);
    visit("frmCtl.Left", f.ctrl.Left);
    visit("frmCtl.Top", f.ctrl.Top);

    // Record 8, FormInfo (the board).
    visit("Form1.Left", f.form.Left);
    visit("Form1.Top", f.form.Top);

    // Block 9, item 10, block 11.
    for (auto& colour : f.customColors)
        visit("CustomColors", colour);
    // Has to precede the loop: the range of f.formats is taken after this call returns, so a
    // visitor that resizes the list here decides how many entries follow. The loop itself goes by
    // f.formats, not by formatCount.
    visit("Count", f.formatCount);
    for (auto& format : f.formats) {
        visit("Shift", format.Shift);
        visit("ZeroMode", format.ZeroMode);
        visit("FillZero", format.FillZero);
    }
}
