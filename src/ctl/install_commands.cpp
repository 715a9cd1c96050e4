/*
 * The velkarnctl install and deploy commands: install a server architecture version, deploy one
 * zone's program or database, or deploy databases for all zones. Each runs its work inside
 * WithDeploymentTurn, so only one deployment goes on at a time. Each refuses to replace what is
 * already installed or deployed unless the matching flag is given. Each ends through FinishCommand
 * with exit 0, 1 or 2, while an unknown version or a missing --all is a usage error with exit 64
 * and no JSON.
 */
#include <array>

#include "ctl/command_support.h"
#include "ctl/commands.h"
#include "ctl/json_output.h"
#include "deploy/architecture_install.h"
#include "deploy/deployment_gate.h"
#include "deploy/zone_deployment.h"
#include "util/file_utils.h"
#include "zoneconfig/zone_config_options.h"
#include "zones/zone_deployment_state.h"
#include "zones/zone_listing.h"

namespace velkarn::ctl {
namespace {

// The command line has no progress display: the steps' lines say enough.
class NoDisplay final : public DeploymentWatch {
 public:
  void Started(const DeploymentProgress&) override {}
  void Ended() override {}
};

// Runs `deployment` with the deployment turn held; refused while another one runs.
template <typename Deployment>
OperationResult WithDeploymentTurn(Deployment deployment) {
  // The turn is taken before the deployment runs; when another deployment holds it, the deployment
  // is never called and the refusal is returned.
  const auto turn = TakeDeploymentTurn();
  if (!turn) return OperationResult::Refused(kDeploymentRunningText);
  return deployment();
}

int InstallCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  // An unknown version is a usage error: no operation has run, so no JSON result is written.
  const auto package = FindArchitecturePackage(positionals[0]);
  if (!package) {
    context.err << ShownText("没有这个版本的安装包：" + positionals[0] + "（可选 345、898、1640、1643）") << '\n';
    return kUsageExitCode;
  }
  const ArchitectureInstall install{context.Layout(), *package, context.settings.manifestAddress,
                                    context.settings.manifestPublicKey};
  // Deleting an installed server root is never implied by the command alone.
  const bool installed = FileExists(install.layout.ServerConfigPath());
  const OperationResult result = WithDeploymentTurn([&] {
    if (installed && !context.commandLine.Flag("reinstall")) {
      return OperationResult::Refused("服务器架构已经安装；要删除并重新安装，请加 --reinstall");
    }
    // Preparation has to succeed before the installer runs; its refusal or failure ends the
    // install as it is.
    OperationResult prepared = PrepareArchitectureInstall(install, host);
    if (!prepared.IsDone()) return prepared;
    return RunArchitectureInstaller(install, host);
  });
  // The installation tells its own stops; what it didn't tell is told here.
  if (!result.IsDone() && host.Notices().empty()) host.Tell({DescribeResult(result), "错误", NoticeKind::Error});
  // The payload names the version and the server root whatever the outcome.
  return FinishCommand(context.out, result, host,
                       {{"version", JsonText(std::string(package->version))},
                        {"serverRoot", JsonText(install.layout.serverRoot)}});
}

// The zone of that section as the registry holds it now, or the refusal in `refusal`.
std::optional<ZoneDeploymentTarget> DeploymentTargetOf(const CtlContext& context, const std::string& section,
                                                       OperationResult& refusal) {
  // The kept count from the settings goes with the section; an unknown section gives no target and
  // leaves its refusal in refusal.
  return FindDeploymentTarget(context.Layout(), section,
                              DatabaseBackupsKeptFromText(context.settings.databaseBackupsKept), refusal);
}

int DeployCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  const ServerLayout layout = context.Layout();
  const OperationResult result = WithDeploymentTurn([&] {
    OperationResult refusal;
    const auto target = DeploymentTargetOf(context, positionals[0], refusal);
    if (!target) return refusal;
    // RecoverZoneDeployment runs before the deployed check. Only its Failed outcome stops the
    // command; any other outcome lets the checks go on.
    OperationResult recovered = RecoverZoneDeployment(layout, *target);
    if (recovered.outcome == OperationOutcome::Failed) return recovered;
    // An already deployed zone needs --redeploy; the refusal (exit 1) comes before any
    // confirmation.
    if (IsZoneProgramDeployed(layout, target->zone.dir) && !context.commandLine.Flag("redeploy")) {
      return OperationResult::Refused("该区已经部署；要清空该区目录并重新部署，请加 --redeploy");
    }
    // Confirmation goes through the console host, whose Ask always answers yes; any outcome but
    // done ends the command here.
    OperationResult confirmed = ConfirmZoneDeployment(layout, *target, host);
    if (!confirmed.IsDone()) return confirmed;
    // The options are read from the saved settings only after every check has passed.
    FixedZoneConfigOptions options = SavedConfigOptions(context);
    NoDisplay display;
    return RunZoneDeployment(layout, *target, options, host, display);
  });
  return FinishCommand(context.out, result, host, {{"section", JsonText(positionals[0])}});
}

int DeployDatabaseCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  const ServerLayout layout = context.Layout();
  const OperationResult result = WithDeploymentTurn([&] {
    OperationResult refusal;
    const auto target = DeploymentTargetOf(context, positionals[0], refusal);
    if (!target) return refusal;
    // Same order as the program deployment: recovery, then the deployed check on the database
    // name, then confirmation, then the run.
    OperationResult recovered = RecoverZoneDatabaseDeployment(layout, *target);
    if (recovered.outcome == OperationOutcome::Failed) return recovered;
    if (IsZoneDatabaseDeployed(layout, target->databaseName) && !context.commandLine.Flag("redeploy")) {
      return OperationResult::Refused("该区数据库已经部署；要删除并重新部署，请加 --redeploy");
    }
    OperationResult confirmed = ConfirmZoneDatabaseDeployment(layout, *target, host);
    if (!confirmed.IsDone()) return confirmed;
    FixedZoneConfigOptions options = SavedConfigOptions(context);
    NoDisplay display;
    return RunZoneDatabaseDeployment(layout, *target, options, host, display);
  });
  return FinishCommand(context.out, result, host, {{"section", JsonText(positionals[0])}});
}

int DeployAllDatabasesCommand(CtlContext& context, const std::vector<std::string>&) {
  ConsoleHost host(context.err);
  const ServerLayout layout = context.Layout();
  // This form takes no section, so without --all it is a usage error. With --all, every zone's
  // database is handled under one turn.
  if (!context.commandLine.Flag("all")) {
    context.err << ShownText("请给出一个区号，或用 --all 部署所有区的数据库") << '\n';
    return kUsageExitCode;
  }
  const OperationResult result = WithDeploymentTurn([&] { return DeployAllZoneDatabases(layout, host); });
  return FinishCommand(context.out, result, host, {{"all", true}});
}

}  // namespace

// Two entries share the words deploy-db: one takes a section and --redeploy, the other takes no
// positional and --all.
const std::array<Command, 4> kInstallCommands = {{
    {{"install"}, "<345|898|1640|1643> [--reinstall]",
     "安装服务器架构：下载该版本的服务端包解压到 D:\\，记下版本，解压并启动 MySQL", 1, {}, {"reinstall"},
     InstallCommand},
    {{"deploy"}, "<区号> [--redeploy]", "部署该区服务端：复制 Tool\\模板 到该区目录并写入配置文件", 1, {},
     {"redeploy"}, DeployCommand},
    {{"deploy-db"}, "<区号> [--redeploy]", "部署该区数据库：复制 Tool\\数据库 到 MySQL 的数据目录并写入配置文件", 1,
     {}, {"redeploy"}, DeployDatabaseCommand},
    {{"deploy-db"}, "--all", "为每个还没有数据库文件夹的区复制 Tool\\数据库（已有的不动，不写配置）", 0, {}, {"all"},
     DeployAllDatabasesCommand},
}};

std::span<const Command> InstallCommands() { return kInstallCommands; }

}  // namespace velkarn::ctl
