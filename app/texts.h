// Every text of the window a user reads or hears, in one place: notes, tips, menu entries,
// captions, notices, accessible names and descriptions, the introduction. Written in UTF-8;
// the few that must reach a code page 936 surface (the word label, the message box) are
// converted where they are shown. Controls' object names ("标签1", …) stay where the
// controls are made: they name controls, nobody reads them.
#pragma once

#include <QString>

#include <array>

#include "text/status.h"
#include "wordlist/word_list.h"
#include "wordlist/word_store.h"

namespace tellavox::texts {

// The transcription pane's note about a lookup, and the tip of a copy.
extern const QString kLookingUpNote;
extern const QString kFoundNothingNote;
extern const QString kNoAnswerNote;
extern const QString kNoTextNote;
extern const QString kReasonJoin;  // " · ": between why a proposal was made and the proposal
extern const QString kCopiedTip;
/// Why the dictionary did not answer, for the note's tooltip: the failure's own line
/// ("Connection refused", "status 503"), as the log has it, to search for or report.
QString NoAnswerWhy(const Status& failure);

// The note about a play.
extern const QString kSynthesisedNote;
extern const QString kNoSoundNote;
extern const QString kNoSpeechNote;
extern const QString kFragmentNote;
extern const QString kTooLongToSpeakNote;

// The transcription menu: the accents' names in Accent order, its entries and marks.
extern const std::array<QString, 2> kAccentNames;
extern const QString kCopyEntry;                   // "复制 %1 %2": the accent's name, its label
extern const QString kCopiedWhatTip;               // "已复制 %1": what was copied
extern const std::array<QString, 2> kPlayEntries;  // "朗读 英", "朗读 美"
/// The mark before a transcription from source, where the menu, the note and the word list
/// show it; "" for none and for the dictionary's own.
QString SourceMark(TranscriptionSource source);
/// The tooltip's line on what the pronouncing dictionary's mark means, where it shows.
extern const QString kPronouncingDictionaryExplained;
/// The tooltip's line while the US dictionary cannot be read; %1: why.
extern const QString kUsDictionaryMissing;

// The word label: its tooltip, the notices' frame, the notices.
extern const QString kWordLabelTip;
extern const QString kNoticePrefix;
extern const QString kCannotKeepAboveNotice;
extern const QString kFocusOnlyNotice;
/// Where copies made in other programs reach the window only when the focus next changes.
extern const QString kLateCopiesNotice;
/// The word label's caption when the program's file could not be started again (UTF-8).
extern const char kRestartFailedCaption[];

// The menus (access keys marked "&").
extern const QString kWordListEntry;
extern const QString kSelectionEntry;
extern const QString kSelectionEntryTip;
/// The entry's tooltip where the desktop gives no way to hear the selection.
extern const QString kSelectionUnavailableTip;
extern const QString kTroubleMenu;
extern const QString kForumEntry;
extern const QString kRestartEntry;
extern const QString kPauseEntry;      // checkable: while checked no copy is looked up
extern const QString kAutostartEntry;  // checkable: the autostart file exists

// Pausing: the word label's notice and the tray's tooltip while paused; what a screen reader
// hears on resume.
extern const QString kPausedNotice;
extern const QString kResumedNotice;

// The tray icon's menu.
extern const QString kShowWindowEntry;
extern const QString kHideWindowEntry;
extern const QString kTrayWordListEntry;
extern const QString kQuitEntry;

// What a screen reader says of the controls: names, descriptions, the join between a
// subject and what it shows.
extern const QString kSubjectJoin;
extern const QString kResultsJoin;  // "，": between the results and notes said together
extern const QString kWordLabelName;
extern const QString kWordLabelDescription;
extern const QString kTranscriptionName;
extern const QString kTranscriptionDescription;
extern const QString kMeaningName;
extern const QString kMeaningDescription;
extern const QString kUpdateCaptionName;
extern const QString kUpdateCaptionDescription;
extern const QString kReleaseNotesName;
extern const QString kReleaseNotesDescription;
extern const QString kUpdateViewName;
extern const QString kUpdateViewDescription;
extern const QString kCoverName;
extern const QString kCoverDescription;

// The word list's window: its title, controls, questions, the export dialog and what its
// status line says (access keys marked "&"; "%1", "%2" are filled in where they are shown).
extern const QString kWordListTitle;
extern const QString kWordTableName;
extern const QString kWordTableDescription;
extern const QString kCopyTableButton;
extern const QString kCopyTableDescription;
extern const QString kExportButton;
extern const QString kExportDescription;
extern const QString kDeleteRowsButton;
extern const QString kDeleteRowsDescription;
extern const QString kClearListButton;
extern const QString kClearListDescription;
extern const QString kKeepListBox;
extern const QString kKeepListDescription;
extern const QString kWordListStatusName;
extern const QString kNothingToCopyStatus;
extern const QString kCopiedRowsStatus;   // "已复制 %1 行": how many rows
extern const QString kClearListQuestion;  // %1: how many words; %2: kClearKeptListToo or ""
extern const QString kClearKeptListToo;
extern const QString kCsvFilter;
extern const QString kFlashcardFilter;
extern const QString kMarkdownFilter;
extern const QString kExportDialogTitle;
extern const QString kExportFileName;
extern const QString kExportedStatus;       // %1: how many words; %2: the file
extern const QString kStopKeepingQuestion;  // %1: the kept file
extern const QString kStoppedKeepingStatus;

/// The introduction's message (UTF-8).
extern const char kIntroduction[];

// The word list's status line on its store (at path) and its export.
/// What opening the store found, when there is something to say; "" when the list is kept as
/// it was.
QString StoreOpened(const StoreOpening& opening, const std::string& path);
/// A commit that failed: the change is only in memory (and why), or the file is gone.
QString StoreFailed(const Status& failure);
/// Unticking "记住生词表": the file deleted, or why not.
QString StoreDeleted(const Status& deleted, const std::string& path);
/// An export to path that could not be written.
QString WriteFailed(const Status& failure, const std::string& path);

}  // namespace tellavox::texts
