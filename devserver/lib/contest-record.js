'use strict';
// The contest record as the game service sends it (nextgameinfo and every notification): every member of the
// client's contest JSON, the date in UTC ending in "Z", the lobby, four image addresses on this server, both
// prizes with their claim category and the status text.

const WINNERS_CLAIM = 'Winners complete the claim form';

function mediaUrl(ctx, name) {
  return `${ctx.publicBase || ''}/media/${name}.png`;
}

function contestRecord(ctx, contest) {
  const c = contest.config || {};
  const media = c.media || {};
  const main = c.mainPrize || {};
  const consolation = c.consolationPrize || {};
  return {
    id: contest.id,
    tenantId: c.tenantId || 'korvane',
    lobbyInfo: {
      id: contest.lobbyId,
      durationInSeconds: c.lobbyDurationSeconds === undefined ? 600 : c.lobbyDurationSeconds,
      maxPlayers: c.maxPlayers || 100,
    },
    date: new Date(contest.startAt).toISOString(),
    termsUrl: c.termsUrl || `${ctx.publicBase || ''}/terms`,
    mediaInfo: {
      lobbyImageUrl: media.lobbyImageUrl !== undefined ? media.lobbyImageUrl : mediaUrl(ctx, 'lobby'),
      gameFinishedImageUrl: media.gameFinishedImageUrl !== undefined ? media.gameFinishedImageUrl : mediaUrl(ctx, 'finished'),
      backgroundImageUrl: media.backgroundImageUrl !== undefined ? media.backgroundImageUrl : mediaUrl(ctx, 'background'),
      dashboardImageUrl: media.dashboardImageUrl !== undefined ? media.dashboardImageUrl : mediaUrl(ctx, 'dashboard'),
    },
    mainPrize: {
      category: main.category === undefined ? 0 : main.category,
      name: main.name || '$100',
      description: main.description || 'The main prize',
      claimInstructions: main.claimInstructions || '',
      claimInstructionsCategory: main.claimInstructionsCategory || WINNERS_CLAIM,
      moreInfoUrl: main.moreInfoUrl || '',
    },
    consolationPrize: {
      category: consolation.category === undefined ? 1 : consolation.category,
      name: consolation.name || 'An extra life',
      description: consolation.description || 'For the runners-up',
      claimInstructions: consolation.claimInstructions || '',
      claimInstructionsCategory: consolation.claimInstructionsCategory || WINNERS_CLAIM,
      amountOfWinners: consolation.amountOfWinners === undefined ? 3 : consolation.amountOfWinners,
      moreInfoUrl: consolation.moreInfoUrl || '',
    },
    branchName: c.branchName || '',
    gameStatus: contest.status,
  };
}

module.exports = { contestRecord };
