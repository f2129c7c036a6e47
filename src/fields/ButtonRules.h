#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <span>

namespace q3 {

// The rules of the command buttons beside fields. A button is named "cmd" or
// "reg" followed by the id of the field it serves (fid); its action is chosen
// by its Tag or, when the Tag is empty, by its caption, and acts on fields
// found from fid and from the button's tab position.

// A field an action reaches from its button.
struct FieldRef {
    enum Kind : unsigned char {
        None, // no field: the item is dropped, the input left as it is
        Id, // fid with its last three digits increased by k (f+k)
        Tab, // the field at the button's tab position + tab (t+k)
        TabThenId, // the field at tab position + tab, its id increased by k (x+k)
        Fixed, // the field called id
        Empty, // no field: an empty text
    };
    Kind kind = None;
    int tab = 0;
    int k = 0;
    const char16_t* id = nullptr;
};

enum class ButtonAction {
    ChooseFromTable, // the choice list of the field's DataMember
    ChooseBuildingUse, // the choice list "TBL_YOUTO"
    ChooseDate, // era year, month and day
    ChooseKubun, // code and name from "TBL_KUBUN"
    ChooseSyuyoto3, // code and name from "TBL_SYUYOTO3"
    ChooseSyuyoto4, // code and name from "TBL_SYUYOTO4"
    ChoosePicture, // the path of a picture file
    ComputePeriod, // years and months between the planned start and completion
    PickParty, // a party of the master table into fields of the page
    PickRootParty, // the same, then copies into other documents (FanOutCopies)
    AddToMaster, // the page's party appended to the master table
};

// What the focus does once the action's dialog has closed.
enum class AfterAction {
    Nothing,
    FocusButton, // back to the button
    FocusButtonThenEnter, // back to the button, and on when the dialog was closed with Enter
};

struct ButtonRule {
    const char16_t* key; // the Tag, or the caption for a button without a Tag
    bool byCaption;
    ButtonAction action;
    AfterAction after;
    // Pickers and add actions: the PartyListKind of the list (1 … 4).
    int list;
    // Pickers: the name field, then one field per item the picker hands out,
    // in its order (Owner: KanaName, Zip, Address, Phone; Staff: KanaName,
    // OfficeName, Zip, Address, Phone, PersonalType, PersonalKind, PersonalNo,
    // OfficeType, OfficeKind, OfficeNo; Inquiry: KanaName, OfficeName, Zip,
    // Address, Phone; Contractor: KanaName, OfficeName, Zip, Address, Phone,
    // PersonalKind, PersonalNo). Add actions: the twelve texts of a master
    // record in record order. Other actions: the fields they write, in order.
    std::array<FieldRef, 12> fields;
    // Add actions: the list flags turned on in the record editor, bit i for IsShow(i + 1).
    unsigned flags;
};

// The rule for a button: by tag when it is not empty (a tag not in the table
// has no rule, whatever the caption), else by caption. Exact comparison.
const ButtonRule* FindButtonRule(const QString& tag, const QString& caption);

std::span<const ButtonRule> ButtonRules();

// The items a root-page party pick copies into other documents.
enum class PartyItem {
    Name, // the text the name field shows after the pick
    Office, // the text the office field shows after the pick
    KanaName,
    Zip,
    Address,
    Phone,
    PersonalType,
    PersonalKind,
    PersonalNo,
    OfficeType,
    OfficeKind,
    OfficeNo,
};

// The 0-based index of a record item among the twelve texts of a master
// record; -1 for Name and Office.
int MasterTextIndex(PartyItem item);

struct FanOutCopy {
    const char16_t* tag;
    const char16_t* id;
    PartyItem item;
};

// All copies of the root-page party buttons, grouped by tag, each group in
// writing order.
std::span<const FanOutCopy> FanOutTable();
// The copies of one tag, in writing order; empty for a tag without copies.
std::span<const FanOutCopy> FanOutCopies(QStringView tag);

} // namespace q3
