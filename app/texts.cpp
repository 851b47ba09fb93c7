#include "app/texts.h"

namespace tellavox::texts {

const QString kLookingUpNote = QStringLiteral("查询中…");
const QString kFoundNothingNote = QStringLiteral("查无结果");
const QString kNoAnswerNote = QStringLiteral("词典未响应");
const QString kNoTextNote = QStringLiteral("剪贴板中没有文字");
const QString kReasonJoin = QStringLiteral(" · ");
const QString kCopiedTip = QStringLiteral("已复制");

QString NoAnswerWhy(const Status& failure) { return QString::fromStdString(failure.detail()); }

const QString kSynthesisedNote = QStringLiteral("词典无录音，合成朗读");
const QString kNoSoundNote = QStringLiteral("无法播放声音");
const QString kNoSpeechNote = QStringLiteral("无法合成语音");
const QString kFragmentNote = QStringLiteral("录音不完整，合成朗读");
const QString kTooLongToSpeakNote = QStringLiteral("文字太长，不朗读");

const std::array<QString, 2> kAccentNames = {QStringLiteral("英"), QStringLiteral("美")};
const QString kCopyEntry = QStringLiteral("复制 %1 %2");
const QString kCopiedWhatTip = QStringLiteral("已复制 %1");
const std::array<QString, 2> kPlayEntries = {QStringLiteral("朗读 英"), QStringLiteral("朗读 美")};
QString SourceMark(TranscriptionSource source) {
  switch (source) {
    case TranscriptionSource::kNone:
    case TranscriptionSource::kOnlineDictionary:
      return QString();
    case TranscriptionSource::kPronouncingDictionary:
      return QStringLiteral("词库");
    case TranscriptionSource::kWordByWord:
      return QStringLiteral("逐词");
    case TranscriptionSource::kPartlySynthesised:
      return QStringLiteral("逐词（含合成）");
    case TranscriptionSource::kSynthesised:
      return QStringLiteral("合成");
    case TranscriptionSource::kWordByWordWithEntries:
      return QStringLiteral("逐词（含词库）");
  }
  return QString();
}
const QString kPronouncingDictionaryExplained =
    QStringLiteral("词库：本机美式发音词典（CMU）中的音标，不是在线词典给的");
const QString kUsDictionaryMissing =
    QStringLiteral("本机美式发音词典无法读取（%1），美式音标只能合成");

const QString kWordLabelTip = QStringLiteral("单击朗读 英");
const QString kNoticePrefix = QStringLiteral("注意：");
const QString kCannotKeepAboveNotice = QStringLiteral("此桌面不能置顶本窗口");
const QString kFocusOnlyNotice = QStringLiteral("仅当本窗口有焦点时才能获取复制的文字");
const QString kLateCopiesNotice = QStringLiteral("别的程序中的复制要到焦点切换时才能获取");
const char kRestartFailedCaption[] = "重启失败，请从桌面菜单重新启动。";

const QString kWordListEntry = QStringLiteral("生词表(&W)…");
const QString kSelectionEntry = QStringLiteral("划词取词(&S)");
const QString kSelectionEntryTip =
    QStringLiteral("选中（如双击）别的程序中的单词或不超过 8 个词的短语即查询，不必复制");
const QString kSelectionUnavailableTip =
    QStringLiteral("此桌面不让程序得知选中的文字（如 GNOME 的 Wayland 会话），请复制后查询");
const QString kTroubleMenu = QStringLiteral("软件出问题了&?");
const QString kForumEntry = QStringLiteral("通过论坛联系我(&Quorvale)");
const QString kRestartEntry = QStringLiteral("重启软件");
const QString kPauseEntry = QStringLiteral("暂停取词(&P)");
const QString kAutostartEntry = QStringLiteral("登录时启动(&L)");

const QString kPausedNotice = QStringLiteral("已暂停取词");
const QString kResumedNotice = QStringLiteral("已恢复取词");

const QString kShowWindowEntry = QStringLiteral("显示窗口");
const QString kHideWindowEntry = QStringLiteral("隐藏窗口");
const QString kTrayWordListEntry = QStringLiteral("生词表…");
const QString kQuitEntry = QStringLiteral("退出");

const QString kSubjectJoin = QStringLiteral("：");
const QString kResultsJoin = QStringLiteral("，");
const QString kWordLabelName = QStringLiteral("复制的文字");
const QString kWordLabelDescription = QStringLiteral("最近一次复制的文字，按它查询音标和释义");
const QString kTranscriptionName = QStringLiteral("音标");
const QString kTranscriptionDescription = QStringLiteral("复制的单词的音标");
const QString kMeaningName = QStringLiteral("释义");
const QString kMeaningDescription = QStringLiteral("复制的单词的第一条释义");
const QString kUpdateCaptionName = QStringLiteral("更新提示");
const QString kUpdateCaptionDescription = QStringLiteral("有新版本时在这里提示");
const QString kReleaseNotesName = QStringLiteral("更新说明");
const QString kReleaseNotesDescription = QStringLiteral("新版本的更新说明");
const QString kUpdateViewName = QStringLiteral("下载页面");
const QString kUpdateViewDescription = QStringLiteral("新版本的下载页面");
const QString kCoverName = QStringLiteral("更新区域的遮板");
const QString kCoverDescription = QStringLiteral("在有新版本之前遮住更新区域");

const QString kWordListTitle = QStringLiteral("生词表 — TELLAVOX");
const QString kWordTableName = QStringLiteral("生词表");
const QString kWordTableDescription =
    QStringLiteral("查过的单词，最新的在最上面：单词、英、美、释义");
const QString kCopyTableButton = QStringLiteral("复制表格(&C)");
const QString kCopyTableDescription =
    QStringLiteral("把选中的行（没有选中时全部）作为表格复制，可粘贴到文档或表格软件");
const QString kExportButton = QStringLiteral("导出(&E)…");
const QString kExportDescription =
    QStringLiteral("把生词表写入文件：CSV、抽认卡导入文本或 Markdown 表格");
const QString kDeleteRowsButton = QStringLiteral("删除(&D)");
const QString kDeleteRowsDescription = QStringLiteral("删除选中的行");
const QString kClearListButton = QStringLiteral("清空(&L)…");
const QString kClearListDescription = QStringLiteral("删除全部单词，先询问");
const QString kKeepListBox = QStringLiteral("记住生词表(&K)");
const QString kKeepListDescription = QStringLiteral("勾选后生词表保存在本机，下次启动仍在");
const QString kWordListStatusName = QStringLiteral("生词表的提示");
const QString kNothingToCopyStatus = QStringLiteral("生词表是空的，没有可复制的内容");
const QString kCopiedRowsStatus = QStringLiteral("已复制 %1 行");
const QString kClearListQuestion = QStringLiteral("清空生词表？全部 %1 个单词将被删除%2。");
const QString kClearKeptListToo = QStringLiteral("，保存的生词表也一起清空");
const QString kCsvFilter = QStringLiteral("CSV (*.csv)");
const QString kFlashcardFilter = QStringLiteral("抽认卡导入文本 (*.txt)");
const QString kMarkdownFilter = QStringLiteral("Markdown 表格 (*.md)");
const QString kExportDialogTitle = QStringLiteral("导出生词表");
const QString kExportFileName = QStringLiteral("生词表.csv");
const QString kExportedStatus = QStringLiteral("已导出 %1 个单词到 %2");
const QString kStopKeepingQuestion =
    QStringLiteral("不再记住生词表？保存的文件 %1 将被删除；本次运行的生词仍在列表中。");
const QString kStoppedKeepingStatus = QStringLiteral("生词表不再保存，文件已删除");

const char kIntroduction[] =
    "1、鼠标选中要获取音标的单词。\r\n"
    "2、Crtl + C 【软件上面将会显示你要查看的英语，如果没有，多复制几下】\r\n"
    "3、直接把音标复制进你的文件（word）中就可以了。\r\n"
    "\r\n"
    "PS:必须联网！！\r\n"
    "PS:必须联网！！\r\n"
    "PS:必须联网！！";

QString StoreOpened(const StoreOpening& opening, const std::string& path) {
  using Found = StoreOpening::Found;
  const QString file = QString::fromStdString(path);
  const QString what =
      opening.damaged ? QStringLiteral("已损坏") : QStringLiteral("不是本程序的文件");
  switch (opening.found) {
    case Found::kOurs:
      return QString();
    case Found::kMovedAside:
      return QStringLiteral("生词表文件%1，已改名为 %2 保留，新的生词表已开始")
          .arg(what, QString::fromStdString(opening.movedAsideTo));
    case Found::kNewer:
      return QStringLiteral(
                 "生词表文件 %1 由更新版本的 TELLAVOX 写入：已读出其中的生词，文件保持原样；"
                 "本次的生词只保存在内存中")
          .arg(file);
    case Found::kNotAFile:
      return QStringLiteral(
                 "生词表的位置 %1 不是普通文件（例如符号链接）：没有跟随，也没有改动它；"
                 "本次的生词只保存在内存中")
          .arg(file);
    case Found::kUnreadable:
      return QStringLiteral("生词表文件 %1 读取出错（%2）：文件保持原样；本次的生词只保存在内存中")
          .arg(file, QString::fromStdString(opening.failure.detail()));
    case Found::kFailed:
      break;
  }
  if (opening.failure.code() == Status::Code::kDamaged) {
    return QStringLiteral("生词表文件 %1 %2，且无法移开：本次的生词只保存在内存中").arg(file, what);
  }
  if (!opening.failedAt.empty() && opening.failedAt != path) {
    return QStringLiteral("生词表无法保存：不能建立文件夹 %1")
        .arg(QString::fromStdString(opening.failedAt));
  }
  return QStringLiteral("生词表无法保存在 %1：%2（本次运行的生词仍在列表中）")
      .arg(file, QString::fromStdString(opening.failure.detail()));
}

QString StoreFailed(const Status& failure) {
  switch (failure.code()) {
    case Status::Code::kNoSpace:
      return QStringLiteral("磁盘已满：生词表的改动暂时只在内存中，有了空间后随下一次改动保存");
    case Status::Code::kGone:
      return QStringLiteral(
          "生词表文件已被删除或替换（也许另一个 TELLAVOX 不再记住生词表）：不再保存，"
          "本次的生词仍在列表中");
    default:
      return QStringLiteral("生词表未能保存：%1").arg(QString::fromStdString(failure.detail()));
  }
}

QString StoreDeleted(const Status& deleted, const std::string& path) {
  if (deleted.ok()) return kStoppedKeepingStatus;
  if (deleted.code() == Status::Code::kGone) {
    return QStringLiteral("生词表不再保存；%1 不是普通文件，没有删除")
        .arg(QString::fromStdString(path));
  }
  return QStringLiteral("未能删除 %1").arg(QString::fromStdString(deleted.detail()));
}

QString WriteFailed(const Status& failure, const std::string& path) {
  const QString file = QString::fromStdString(path);
  switch (failure.code()) {
    case Status::Code::kNoSpace:
      return QStringLiteral("磁盘已满，未能写入 %1").arg(file);
    case Status::Code::kNoPermission:
      return QStringLiteral("没有写入权限，未能写入 %1").arg(file);
    case Status::Code::kIsDirectory:
      return QStringLiteral("%1 是一个文件夹，未能写入").arg(file);
    case Status::Code::kNoFolder:
      return QStringLiteral("文件夹不存在，未能写入 %1").arg(file);
    default:
      return QStringLiteral("未能写入 %1：%2").arg(file, QString::fromStdString(failure.detail()));
  }
}

}  // namespace tellavox::texts
