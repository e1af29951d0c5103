'use strict';
// Where the tests tap, in design points (768 x 1024, y up): the middles of the boxes a
// `velorine sim` dump gives at rest, so the page and the native runs touch the same places.
const AT = {
  play: [145, 522], // title: MSPlay
  mapRight: [700, 502], // level map: the right arrow
  mapLeft: [70, 502], // and the left one
  mapMiddle: [384, 382], // the level button in the middle
  watch: [469, 408], // the rewarded pop-up's Watch
  chatNext: [700, 806], // level 1: Next
};

module.exports = { AT };
